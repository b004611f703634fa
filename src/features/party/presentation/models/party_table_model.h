#pragma once

#include "core/models/table_model_base.h"
#include "features/party/presentation/models/party_row.h"

struct PartyKind;

// The parties of the supplier or customer screen as table rows, for the wide table and the narrow
// cards alike. Owned by the list page, reset from the state holder's list after each load.
class PartyTableModel : public RowTableModel<PartyRow> {
    Q_OBJECT
public:
    enum class Field { name, contactPerson, phone, emailAddress, state, gstin, status, actions };

    explicit PartyTableModel(const PartyKind& kind, QObject* parent = nullptr);

    // The column showing `field`, or -1 (customers have no contact column).
    int columnOf(Field field) const;
    Field fieldAt(int column) const { return _fields.at(column); }

    // The state as listed: its name, else "State (" + code + ")", else "-".
    static QString stateText(const PartyRow& row);

protected:
    QVariant display(const PartyRow& row, int column) const override;
    CellTone tone(const PartyRow& row, int column) const override;

private:
    QList<Field> _fields;
};
