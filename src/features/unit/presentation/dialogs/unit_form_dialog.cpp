/*
 * Sets up the shared two-field master form for a unit, with texts chosen by whether a unit was
 * given, and passes the trimmed entries to the save function it is handed.
 */
#include "features/unit/presentation/dialogs/unit_form_dialog.h"

UnitFormDialog::UnitFormDialog(const std::optional<Unit>& unit, QWidget* parent)
    : MasterFormDialog(unit ? QStringLiteral("Edit Unit") : QStringLiteral("Add New Unit"),
                       {{QStringLiteral("Unit Name *"), QStringLiteral("e.g. Kilogram, Pieces, Box"),
                         QStringLiteral("straighten"), QStringLiteral("Please enter unit name")},
                        {QStringLiteral("Abbreviation / Symbol *"), QStringLiteral("e.g. kg, pcs, box"),
                         QStringLiteral("short_text"), QStringLiteral("Please enter abbreviation")}},
                       unit ? QStringList{unit->name, unit->abbreviation} : QStringList{},
                       unit ? QStringLiteral("Update") : QStringLiteral("Create"), 460, parent) {
    setObjectName(QStringLiteral("unit_form_dialog"));
}

void UnitFormDialog::setSave(Save save) {
    // Index 0 is the name and 1 the abbreviation, in the order the constructor lists the fields;
    // reordering them there would swap the arguments here. The closure owns `save`, so the caller
    // need not keep it.
    setSubmit([this, save = std::move(save)] { return save(trimmedText(0), trimmedText(1)); });
}
