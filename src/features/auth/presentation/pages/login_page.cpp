/*
 * Builds the sign-in form and keeps it in step with the AuthProvider. A click, or Enter in a
 * field, runs the field checks and then a sign-in task; the page shows no result itself but
 * redraws from the provider whenever that reports a change. Field errors belong to the page, while
 * the error box, the busy state and the copy progress mirror the provider. The fresh-copy button
 * takes the same path as the normal one and differs only in the provider call.
 */
#include "features/auth/presentation/pages/login_page.h"

#include "core/theme/app_theme.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/form_text_field.h"
#include "features/auth/presentation/pages/auth_page_frame.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/auth/presentation/widgets/auth_error_box.h"
#include "features/auth/presentation/widgets/auth_link_row.h"
#include "features/auth/presentation/widgets/brand_icon_tile.h"
#include "features/auth/presentation/widgets/powered_by_footer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

LoginPage::LoginPage(AuthProvider& auth, QWidget* parent) : QWidget(parent), _auth(auth) {
    auto* frame = new AuthPageFrame(440, this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(frame);
    QVBoxLayout* column = frame->column();
    const AppTheme theme = AppTheme::of(this);

    // The brand picture once: the logo is the same picture as the tile's icon.
    column->addWidget(new BrandIconTile(80, 60, 14, this), 0, Qt::AlignHCenter);
    auto* portal = new QLabel(QStringLiteral("DARUVUZI DIZ PORTAL"), this);
    portal->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; letter-spacing: 1px;")
                              .arg(AppTheme::css(theme.color(AppTheme::ColorRole::primaryText))));
    column->addWidget(portal, 0, Qt::AlignHCenter);
    auto* tagline =
        new QLabel(QStringLiteral("Sign in to manage POS, inventory, GST billing & offline sync"), this);
    tagline->setWordWrap(true);
    tagline->setAlignment(Qt::AlignCenter);
    column->addWidget(tagline);

    _errorBox = new AuthErrorBox(this);
    column->addWidget(_errorBox);
    _freshCopy = new QPushButton(QStringLiteral("Start a fresh copy from the cloud"), this);
    _freshCopy->setToolTip(QStringLiteral("Keeps the damaged file under a new name and signs in again; "
                                          "the business is then copied from the cloud into a new file."));
    column->addWidget(_freshCopy, 0, Qt::AlignHCenter);
    _copyProgress = new QLabel(this);
    _copyProgress->setWordWrap(true);
    _copyProgress->setAlignment(Qt::AlignCenter);
    column->addWidget(_copyProgress);

    auto* card = new QFrame(this);
    card->setProperty("card", true);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(14);
    _email = new FormTextField(QStringLiteral("Email Address"), QStringLiteral("email"),
                               FormTextField::Kind::line, card);
    _email->setPlaceholder(QStringLiteral("owner@yourstore.in"));
    // The cast is unchecked: it holds only while the field's kind edits in a QLineEdit. The Enter
    // connections below rely on the same for both fields.
    static_cast<QLineEdit*>(_email->editor())->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _password = new FormTextField(QStringLiteral("Password"), QStringLiteral("lock"),
                                  FormTextField::Kind::password, card);
    _signIn = new BusyButton(QStringLiteral("Sign In"), card);
    _signIn->setProgressColor(Qt::white);
    form->addWidget(_email);
    form->addWidget(_password);
    form->addWidget(_signIn);
    column->addWidget(card);

    auto* registerRow =
        new AuthLinkRow(QStringLiteral("Don't have an account? "), QStringLiteral("Register Store"), this);
    column->addWidget(registerRow);
    column->addWidget(new PoweredByFooter(this));
    column->addStretch();

    frame->setFirstField(_email->editor());
    // The task is dropped on purpose: the coroutine runs on after the click handler returns, and
    // keeps its own watch on the page's life.
    connect(_signIn, &QPushButton::clicked, this,
            [this] { [[maybe_unused]] auto run = _handleLogin(false); });
    // Enter clicks the button instead of calling the handler, so both ways in share one path.
    for (QWidget* editor : {_email->editor(), _password->editor()})
        connect(static_cast<QLineEdit*>(editor), &QLineEdit::returnPressed, _signIn, &QPushButton::click);
    connect(_freshCopy, &QPushButton::clicked, this,
            [this] { [[maybe_unused]] auto run = _handleLogin(true); });
    connect(registerRow, &AuthLinkRow::activated, this, &LoginPage::registerRequested);
    connect(&_auth, &AuthProvider::changed, this, &LoginPage::render);
    // The provider may already hold an error or a running sign-in from before this page existed,
    // and no signal would come for it.
    render();
}

// Reads the whole state anew on each change and keeps none of it, so the order in which the
// provider's fields changed does not matter.
void LoginPage::render() {
    _errorBox->setMessage(_auth.errorMessage());
    _signIn->setBusy(_auth.status() == AuthStatus::authenticating);
    // Two cases offer the copy: a damaged file was found, or an earlier copy stopped before its
    // end.
    _freshCopy->setVisible(_auth.damagedFile().has_value() || _auth.copyUnfinished());
    _copyProgress->setText(_auth.copyProgress().value_or(QString()));
    _copyProgress->setVisible(_auth.copyProgress().has_value());
    _freshCopy->setEnabled(_auth.status() != AuthStatus::authenticating);
}

// Sets or clears both messages before moving the focus, so two blank fields show two messages and
// the cursor lands in the e-mail. The e-mail test is loose: text with an @ in it passes, and the
// rest is left to the sign-in.
bool LoginPage::validate() {
    const QString email = _email->text();
    if (email.trimmed().isEmpty())
        _email->setError(QStringLiteral("Please enter your email"));
    else if (!email.contains(QLatin1Char('@')))
        _email->setError(QStringLiteral("Enter a valid email address"));
    else
        _email->setError(QString());
    _password->setError(_password->text().isEmpty() ? QStringLiteral("Please enter your password")
                                                    : QString());
    // The keyboard goes to what is to be mended, never stays on the button.
    for (FormTextField* field : {_email, _password}) {
        if (!field->error().isEmpty()) {
            field->editor()->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// Both buttons end here. A running sign-in or a failed check returns before the provider is
// touched, so a second press cannot start a second request.
QCoro::Task<> LoginPage::_handleLogin(bool freshCopy) {
    if (_signIn->isBusy() || !validate())
        co_return;
    // The page can be deleted while the sign-in is awaited; members must not be used afterwards
    // without this check.
    QPointer<LoginPage> self(this);
    // Arguments are made before the await: GCC 12 mishandles temporaries inside a co_await expression.
    const QString email = _email->text().trimmed();
    // Unlike the e-mail, the password is not trimmed: spaces at its ends are part of it.
    const QString password = _password->text();
    auto login = freshCopy ? _auth.startFreshCopy(email, password) : _auth.login(email, password);
    // A false result needs nothing here, since the provider's change signal has already had the
    // reason drawn.
    const bool ok = co_await std::move(login);
    if (self && ok)
        emit signedIn();
}
