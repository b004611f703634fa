/*
 * Fits units into the shared master list page. One function supplies the texts and icons, another
 * the callbacks through which the page reads and changes the unit provider, and the constructor
 * hands both to the base class. Rows are made afresh from the provider's list at each request. A
 * save goes from the form to the provider, and a refusal travels back as the provider's error
 * text.
 */
#include "features/unit/presentation/pages/unit_list_page.h"

#include "core/providers/state_holder_registry.h"
#include "features/unit/presentation/dialogs/unit_form_dialog.h"
#include "features/unit/presentation/providers/unit_provider.h"

namespace {
MasterKind unitKind() {
    MasterKind kind;
    kind.objectName = QStringLiteral("unit_list_page");
    kind.searchHint = QStringLiteral("Search units or abbreviations...");
    kind.addButton = QStringLiteral("Add Unit");
    kind.addIcon = QStringLiteral("add");
    kind.loadingText = QStringLiteral("Loading units...");
    kind.emptyIcon = QStringLiteral("straighten");
    kind.emptyTitle = QStringLiteral("No measurement units found");
    kind.emptyHint = QStringLiteral("Add units of measurement (e.g. pcs, kg, ltr).");
    kind.confirmTitle = QStringLiteral("Deactivate Unit");
    // The avatar holds the abbreviation (see rowOf), so for Kilogram the question ends in: unit
    // "Kilogram" (kg)?
    kind.confirmMessage = [](const MasterRow& row) {
        return QStringLiteral("Are you sure you want to deactivate unit \"") + row.name +
               QStringLiteral("\" (") + row.avatar + QStringLiteral(")?");
    };
    kind.confirmLabel = QStringLiteral("Deactivate");
    kind.deactivateTip = QStringLiteral("Deactivate");
    kind.squareAvatar = true;
    return kind;
}

MasterRow rowOf(const Unit& unit) {
    MasterRow row;
    row.id = unit.id.value_or(QString());
    row.name = unit.name;
    row.subtitle = QStringLiteral("Symbol: ") + unit.abbreviation;
    row.deactivated = unit.deletedAt.has_value();
    row.avatar = unit.abbreviation;
    return row;
}

// The callbacks hold a reference to the provider, so it must outlive whatever keeps the book.
MasterBook unitBook(UnitProvider& provider) {
    MasterBook book;
    book.holder = &provider;
    book.rows = [&provider] {
        QList<MasterRow> rows;
        for (const Unit& unit : provider.units())
            rows.append(rowOf(unit));
        return rows;
    };
    book.reload = [&provider] { provider.loadUnits(); };
    book.form = [&provider](const std::optional<QString>& id, QWidget* parent) -> FormDialog* {
        std::optional<Unit> unit;
        // An id that is not in the loaded list gives no dialog, so the caller must expect null;
        // without an id the form opens empty, to add a unit.
        if (id) {
            for (const Unit& u : provider.units())
                if (u.id == *id)
                    unit = u;
            if (!unit)
                return nullptr;
        }
        auto* dialog = new UnitFormDialog(unit, parent);
        // `id` is captured by value because saving happens after this callback has returned.
        dialog->setSave(
            [&provider, id](const QString& name, const QString& abbreviation) -> std::optional<QString> {
                const bool saved =
                    id ? provider.updateUnit(*id, name, abbreviation) : provider.addUnit(name, abbreviation);
                if (saved)
                    return std::nullopt;
                // Falls back to an empty text rather than to nothing, since nothing would tell the
                // form that the unit was saved.
                return provider.error().value_or(QString());
            });
        return dialog;
    };
    book.deactivate = [&provider](const QString& id) { return provider.deactivateUnit(id); };
    book.restore = [&provider](const QString& id) { return provider.restoreUnit(id); };
    return book;
}
} // namespace

UnitListPage::UnitListPage(QWidget* parent)
    : MasterListPage(unitKind(), unitBook(StateHolderRegistry::current().get<UnitProvider>()), parent) {}
