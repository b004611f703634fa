/*
 * Lays out the partnership screen and keeps it in step with the partner provider, which holds the
 * transfers, the status filter and the error. User actions go to the provider or open a dialog,
 * and the provider's change signal leads back to one render step that rereads its state. Received
 * and sent transfers have a card list each, stacked in the same order as the tabs. Cards report a
 * transfer id, which is looked up in the model again before a dialog opens. The currency symbol
 * follows the settings separately, straight into both models.
 */
#include "features/partnership/presentation/pages/partnerships_page.h"

#include "core/providers/business_data_hub.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/tab_bar_with_counts.h"
#include "features/partnership/presentation/dialogs/accept_transfer_dialog.h"
#include "features/partnership/presentation/dialogs/partner_stock_detail_dialog.h"
#include "features/partnership/presentation/dialogs/reject_transfer_dialog.h"
#include "features/partnership/presentation/models/partner_transfer_model.h"
#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/partnership/presentation/widgets/transfer_stock_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The first two keys name the tabs when a badge or count is set. The others come back from a card
// list to tell which button was pressed.
const QString kIncoming = QStringLiteral("incoming");
const QString kOutgoing = QStringLiteral("outgoing");
const QString kAccept = QStringLiteral("accept");
const QString kReject = QStringLiteral("reject");
const QString kDetail = QStringLiteral("detail");

// Maps model columns to places on a card. The note is listed for received transfers and the
// reference for sent ones, matching the sides for which the model fills those cells.
CardLayout cardLayout(bool incoming) {
    using M = PartnerTransferModel;
    CardLayout card;
    card.title = M::product;
    card.trailing = M::quantity;
    card.subtitle = M::sent;
    card.badge = M::status;
    card.lines = {M::from, M::to, M::batch, M::cost, M::unitCost};
    if (incoming)
        card.lines.append(M::note);
    card.lines.append(M::outcome);
    if (!incoming)
        card.lines.append(M::reference);
    // A partner's note and the answer's reason are sentences: they wrap rather than being cut.
    card.wrapped = {M::note, M::outcome};
    return card;
}
} // namespace

// The providers come from the registry as references and are not owned by the page. Connections to
// them use the page as context, so they end when the page is destroyed.
PartnershipsPage::PartnershipsPage(QWidget* parent)
    : QWidget(parent), _partners(StateHolderRegistry::current().get<PartnerProvider>()),
      _settings(StateHolderRegistry::current().get<SettingsProvider>()), _frame(new ListPageFrame(this)) {
    setObjectName(QStringLiteral("partnerships_page"));
    const AppTheme theme = AppTheme::of(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    // Title bar: the title, refresh and "Transfer Stock".
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Partnerships & Stock Transfer"), header);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(theme.textStyle(AppTheme::TextRole::headlineSmall).font());
    headerRow->addWidget(title, 1);
    _refresh = new QToolButton(header);
    _refresh->setIcon(
        AppIcons::icon(QStringLiteral("refresh"), theme.color(AppTheme::ColorRole::primaryText)));
    _refresh->setIconSize(QSize(24, 24));
    _refresh->setToolTip(QStringLiteral("Refresh"));
    _refresh->setAutoRaise(true);
    // The click only asks for a reload; what the page shows is updated by render when the provider
    // signals a change.
    connect(_refresh, &QToolButton::clicked, this, [this] { _partners.loadAll(); });
    headerRow->addWidget(_refresh);
    _transfer = new QPushButton(QStringLiteral("Transfer Stock"), header);
    _transfer->setObjectName(QStringLiteral("partner_transfer_stock"));
    _transfer->setIcon(
        AppIcons::icon(QStringLiteral("send"), theme.color(AppTheme::ColorRole::onPrimary), 18));
    connect(_transfer, &QPushButton::clicked, this, &PartnershipsPage::openTransferSheet);
    headerRow->addWidget(_transfer);
    _frame->setHeader(header);

    // Tabs, the status filter and the error strip.
    auto* top = new QWidget;
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(12);
    _tabs = new TabBarWithCounts(top);
    // Incoming has to be added first: index 0 means incoming and 1 outgoing in the tab icons, the
    // list stack, render and find.
    _tabs->addKeyedTab(kIncoming, QStringLiteral("Incoming Stock"));
    _tabs->addKeyedTab(kOutgoing, QStringLiteral("Outgoing Stock (Tracking)"));
    _tabs->setTabIcon(
        0, AppIcons::icon(QStringLiteral("call_received"), theme.color(AppTheme::ColorRole::success)));
    _tabs->setTabIcon(
        1, AppIcons::icon(QStringLiteral("call_made"), theme.color(AppTheme::ColorRole::primaryText)));
    topColumn->addWidget(_tabs);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("Status: "), top);
    filterLabel->setTextFormat(Qt::PlainText);
    filterRow->addWidget(filterLabel);
    _chips = new ChipRow({{QStringLiteral("All"), QStringLiteral("all")},
                          {QStringLiteral("Pending"), QStringLiteral("pending")},
                          {QStringLiteral("Accepted"), QStringLiteral("accepted")},
                          {QStringLiteral("Rejected"), QStringLiteral("rejected")}},
                         top);
    // Pressing the chip that is already active does not set the filter again. The selected chip is
    // set in render from the provider's value, so the values here have to be the filter's own
    // words, including "all" for no filter.
    connect(_chips, &ChipRow::chipPressed, this, [this](const QString& value) {
        if (value != _partners.statusFilter())
            _partners.setStatusFilter(value);
    });
    filterRow->addWidget(_chips, 1);
    topColumn->addLayout(filterRow);
    _errorStrip = new NoticeBox(NoticeBox::TextStyle::body, top);
    _errorStrip->setObjectName(QStringLiteral("partner_error_strip"));
    _errorStrip->setAccent(theme.color(AppTheme::ColorRole::error));
    _errorStrip->setIcon(QStringLiteral("error_outline"));
    // Stays hidden until render finds an error in the provider.
    _errorStrip->hide();
    topColumn->addWidget(_errorStrip);
    _frame->setKpiArea(top);

    // One card list per tab, on the tab's model.
    _lists = new QStackedWidget;
    // The order true, false puts the incoming list at index 0 of both the stack and _cardLists, in
    // line with the tabs. Swapping it would show sent transfers under the incoming tab.
    for (const bool incoming : {true, false}) {
        PartnerTransferModel* model = incoming ? _partners.incomingModel() : _partners.outgoingModel();
        auto* cards = new CardListView(cardLayout(incoming), _lists);
        cards->setObjectName(incoming ? QStringLiteral("incoming_cards") : QStringLiteral("outgoing_cards"));
        cards->setModel(model);
        if (incoming) {
            // Buttons that say what they do, not bare marks: an answer cannot be taken back.
            cards->setActions({{kReject, QStringLiteral("close"), QStringLiteral("Reject"), CellTone::error,
                                RowAction::Face::outlined},
                               {kAccept, QStringLiteral("check_circle"), QStringLiteral("Accept Stock"),
                                CellTone::success, RowAction::Face::filled}});
            // Only a transfer still waiting for its answer can be answered.
            cards->cardDelegate()->setShownIf([](const QModelIndex& index, const QString&) {
                // The button's key is ignored, so Reject and Accept appear and disappear together.
                // The model decides: a transfer that is no longer pending reads false here.
                return index.data(PartnerTransferModel::AnswerableRole).toBool();
            });
            // The signal carries the transfer's id and not its row, so the right transfer is found
            // even if rows have moved.
            connect(cards, &CardListView::actionTriggered, this,
                    [this](const QString& key, const QString& id) {
                        if (key == kAccept)
                            openAccept(id);
                        else if (key == kReject)
                            openReject(id);
                    });
        } else {
            cards->setActions({{kDetail, QStringLiteral("receipt_long"), QStringLiteral("Detailed Record")}});
            // There is a single action on this side, so its key needs no test.
            connect(cards, &CardListView::actionTriggered, this,
                    [this](const QString&, const QString& id) { openDetail(id); });
            // Activating a row or clicking a card opens the same record as the button. Received
            // cards have no such connection, so they are answered through their buttons.
            connect(cards, &CardListView::rowActivated, this, &PartnershipsPage::openDetail);
            connect(cards, &CardListView::cardClicked, this, &PartnershipsPage::openDetail);
        }
        _lists->addWidget(cards);
        _cardLists.append(cards);
    }
    _frame->setViews(_lists);
    _frame->setLoadingText(QStringLiteral("Loading partner transfers..."));
    connect(_frame, &ListPageFrame::retryRequested, this, [this] { _partners.loadAll(); });
    // Switching the stack is not enough: the empty texts, the icon and the frame's state belong to
    // the current tab too, so render has to run. This is connected after both lists are in the
    // stack; the first tab and the first list are both current by then, so they start out
    // matching.
    connect(_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        _lists->setCurrentIndex(tab);
        render();
    });

    // Both models are updated, including the one whose tab is not showing. A settings change that
    // leaves the symbol alone costs little, since the model returns early on an equal symbol.
    const auto followSymbol = [this] {
        _partners.incomingModel()->setCurrencySymbol(_settings.currencySymbol());
        _partners.outgoingModel()->setCurrencySymbol(_settings.currencySymbol());
    };
    connect(&_settings, &SettingsProvider::changed, this, followSymbol);
    // The signal reports later changes only, so the symbol in force now has to be applied by hand.
    followSymbol();
    connect(&_partners, &PartnerProvider::changed, this, &PartnershipsPage::render);
    // Focus given to the page goes to the tabs.
    setFocusProxy(_tabs);
    // Partners answer and send through the sync, so the transfers are read again on every show. The
    // sheet's product picker reads the catalogue itself: the products are not reloaded here.
    BusinessDataHub::instance().showsHolder(this, &_partners, BusinessDataHub::OnShow::always);
    // The first drawing does not wait for a signal, since the provider may already hold transfers,
    // a filter or an error.
    render();
}

// A tab number outside the list gives null.
CardListView* PartnershipsPage::cards(int tab) const {
    return _cardLists.value(tab);
}

// Rereads everything from the provider and keeps nothing of its own, so it can run after a change
// of data, filter, error or tab, and as often as needed.
void PartnershipsPage::render() {
    const int pending = _partners.pendingAlertsCount();
    // The badge shows received transfers that need attention: 3 gives "3", and with none the badge
    // text is empty.
    _tabs->setBadge(kIncoming, pending > 0 ? QString::number(pending) : QString());
    _tabs->setCount(kOutgoing, int(_partners.outgoingTransfers().size()));
    _chips->setSelectedValue(_partners.statusFilter());
    const std::optional<QString>& error = _partners.error();
    // The text is replaced on each run, so an old message is gone once the provider has no error.
    _errorStrip->setText(error.value_or(QString()));
    _errorStrip->setVisible(error.has_value());

    // Whatever is not tab 1 counts as incoming, also the -1 a tab bar gives when it has no current
    // tab.
    const bool incoming = _tabs->currentIndex() != 1;
    // A status chosen: the list holds none of that status, which says nothing of the others.
    const QString status = _partners.statusFilter();
    if (status != QLatin1String("all")) {
        // The filter value is lower case, so its first letter is raised for the heading: "pending"
        // gives "No Pending Incoming Stock", while the sentence below keeps "pending" as it is.
        const QString title = status.left(1).toUpper() + status.mid(1);
        if (incoming)
            _frame->setEmptyTexts(
                QStringLiteral("No %1 Incoming Stock").arg(title),
                QStringLiteral("No stock transfer received from partner businesses is %1. Choose \"All\" "
                               "to see every transfer received.")
                    .arg(status));
        else
            _frame->setEmptyTexts(
                QStringLiteral("No %1 Outgoing Transfers").arg(title),
                QStringLiteral("No stock transfer you sent to partners is %1. Choose \"All\" "
                               "to see every transfer sent.")
                    .arg(status));
    } else if (incoming) {
        // Without a filter an empty list means that there are no transfers on this side, so these
        // texts can say so outright.
        _frame->setEmptyTexts(
            QStringLiteral("No Incoming Stock"),
            QStringLiteral("You have not received any stock transfers from partner businesses yet."));
    } else {
        _frame->setEmptyTexts(
            QStringLiteral("No Outgoing Transfers"),
            QStringLiteral("You have not sent any stock to partners yet. Use the \"Transfer "
                           "Stock\" button to get started."));
    }
    _frame->emptyState()->setIcon(incoming ? QStringLiteral("inbox") : QStringLiteral("outbox"));

    // Loading is tested first: during a load an empty list does not yet mean that there are no
    // transfers, and the empty texts would be wrong. The emptiness tested is that of the current
    // tab's side, so one tab can show its cards while the other shows the empty state.
    if (_partners.isLoading())
        _frame->setState(ListPageFrame::State::loading);
    else if (incoming ? _partners.incomingTransfers().isEmpty() : _partners.outgoingTransfers().isEmpty())
        _frame->setState(ListPageFrame::State::empty);
    else
        _frame->setState(ListPageFrame::State::content);
}

// Tab 0 looks in the received transfers, another number in the sent ones. The result points at the
// model's own row and is null when the id is no longer there, for example after a reload or a
// filter change. Use it at once and do not keep it, because a change of the model's rows can leave
// it dangling.
const PartnerTransfer* PartnershipsPage::find(int tab, const QString& id) const {
    PartnerTransferModel* model = tab == 0 ? _partners.incomingModel() : _partners.outgoingModel();
    const int row = model->rowOfId(id);
    return row < 0 ? nullptr : &model->rowAt(row);
}

void PartnershipsPage::openTransferSheet() {
    auto* sheet = new TransferStockSheet(_partners, this);
    // open() returns at once and the pointer is not kept, so the sheet has to delete itself when
    // it closes; otherwise closed sheets would pile up as children of the page. The same holds for
    // the dialogs below.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void PartnershipsPage::openAccept(const QString& transferId) {
    const PartnerTransfer* transfer = find(0, transferId);
    // The transfer may have left the list since the card was drawn; then no dialog opens.
    if (!transfer)
        return;
    // The dialog gets the symbol in force at the moment it opens.
    auto* dialog = new AcceptTransferDialog(_partners, *transfer, _settings.currencySymbol(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void PartnershipsPage::openReject(const QString& transferId) {
    const PartnerTransfer* transfer = find(0, transferId);
    if (!transfer)
        return;
    // The dialog copies the transfer, so the pointer from find is not needed after this call.
    auto* dialog = new RejectTransferDialog(_partners, *transfer, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void PartnershipsPage::openDetail(const QString& transferId) {
    // Looks among the sent transfers only, as the detailed record is offered on the outgoing tab;
    // an id from the incoming list is not searched for there.
    const PartnerTransfer* transfer = find(1, transferId);
    if (!transfer)
        return;
    // The record receives the transfer and the symbol but no provider, so it has no way to answer
    // or change the transfer.
    auto* dialog = new PartnerStockDetailDialog(_settings.currencySymbol(), *transfer, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
