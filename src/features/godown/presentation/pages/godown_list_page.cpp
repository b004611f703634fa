/*
 * Fits godowns into the shared master list page, which gets two things: a set of texts and
 * switches, and a book of callbacks. The callbacks turn the provider's godowns into display rows
 * and pass reloads, edits and deactivations back to it. They hold the provider by reference, so it
 * must outlive the page.
 */
#include "features/godown/presentation/pages/godown_list_page.h"

#include "core/providers/state_holder_registry.h"
#include "features/godown/data/godown_fields.h"
#include "features/godown/presentation/dialogs/godown_form_dialog.h"
#include "features/godown/presentation/providers/godown_provider.h"

namespace {
MasterKind godownKind() {
    MasterKind kind;
    kind.objectName = QStringLiteral("godown_list_page");
    kind.searchHint = QStringLiteral("Search warehouses by name, code, location...");
    kind.addButton = QStringLiteral("Add Godown");
    kind.addIcon = QStringLiteral("add_business");
    kind.loadingText = QStringLiteral("Loading godowns...");
    kind.emptyIcon = QStringLiteral("store");
    kind.emptyTitle = QStringLiteral("No godowns/warehouses found");
    kind.emptyHint = QStringLiteral("Add storage locations and godowns to manage inventory.");
    kind.confirmTitle = QStringLiteral("Deactivate Godown");
    kind.confirmMessage = [](const MasterRow& row) {
        return QStringLiteral("Are you sure you want to deactivate godown location \"") + row.name +
               QStringLiteral("\"?");
    };
    kind.confirmLabel = QStringLiteral("Deactivate");
    kind.deactivateTip = QStringLiteral("Deactivate");
    // The repository has no way to bring a deactivated godown back, so the page must not offer
    // one.
    kind.restorable = false;
    kind.hasNotes = true;
    kind.avatarIsText = false;
    return kind;
}

MasterRow rowOf(const Godown& godown) {
    MasterRow row;
    row.id = godown.id.value_or(QString());
    row.name = godown.name;
    QStringList parts;
    // Blank parts are left out before joining, so no stray separator shows. Code GDN-01 and
    // location Gate 3 give "Code: GDN-01  ·  Gate 3"; without a code only "Gate 3" remains.
    if (const QString code = godown.code.value_or(QString()).trimmed(); !code.isEmpty())
        parts << QStringLiteral("Code: ") + code;
    if (const QString location = godown.location.value_or(QString()).trimmed(); !location.isEmpty())
        parts << location;
    row.subtitle = parts.join(QStringLiteral("  ·  "));
    row.notes = godown.description.value_or(QString()).trimmed();
    const bool active = godown.isActive == 1;
    row.status = active ? QStringLiteral("Active") : QStringLiteral("Inactive");
    row.statusTone = active ? CellTone::success : CellTone::warning;
    // Two separate states: the switch in the form sets isActive and decides the status text, while
    // deactivation is read from deletedAt. A godown that is merely switched off gets the warning
    // avatar, a deactivated one the muted avatar whatever its switch says.
    row.deactivated = godown.deletedAt.has_value();
    row.avatar = QStringLiteral("store");
    row.avatarTone = row.deactivated ? CellTone::muted : active ? CellTone::primary : CellTone::warning;
    return row;
}

MasterBook godownBook(GodownProvider& provider) {
    MasterBook book;
    book.holder = &provider;
    book.rows = [&provider] {
        QList<MasterRow> rows;
        for (const Godown& godown : provider.godowns())
            rows.append(rowOf(godown));
        return rows;
    };
    book.reload = [&provider] { provider.loadGodowns(); };
    book.form = [&provider](const std::optional<QString>& id, QWidget* parent) -> FormDialog* {
        std::optional<Godown> godown;
        // The godown is looked up in the list already loaded and copied, so a later reload cannot
        // change it under the dialog. An id no longer in the list gives no form.
        if (id) {
            for (const Godown& g : provider.godowns())
                if (g.id == *id)
                    godown = g;
            if (!godown)
                return nullptr;
        }
        auto* dialog = new GodownFormDialog(
            godown, [&provider] { return provider.suggestCode(); }, parent);
        // The id is captured by value since saving happens long after this call; having one
        // decides between update and add.
        dialog->setSave([&provider, id](const GodownFields& fields) -> std::optional<QString> {
            const bool saved = id ? provider.updateGodown(*id, fields) : provider.addGodown(fields);
            if (saved)
                return std::nullopt;
            // A failure without a text must still answer an empty text, because nullopt would mean
            // saved.
            return provider.error().value_or(QString());
        });
        return dialog;
    };
    book.deactivate = [&provider](const QString& id) { return provider.deactivateGodown(id); };
    return book;
}
} // namespace

GodownListPage::GodownListPage(QWidget* parent)
    : MasterListPage(godownKind(), godownBook(StateHolderRegistry::current().get<GodownProvider>()), parent) {
}
