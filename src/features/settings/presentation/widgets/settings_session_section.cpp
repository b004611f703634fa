/*
 * Shows the signed-in user as AuthProvider reports it and offers the logout button. The
 * constructor builds the card with empty labels; render fills them at the end of construction and
 * again on each changed signal of the provider. Nobody is signed out here: the button's click is
 * passed on as logoutRequested.
 */
#include "features/settings/presentation/widgets/settings_session_section.h"

#include "core/providers/state_holder_registry.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/avatar.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/settings/presentation/widgets/settings_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kAccent(0xFF0F766E);
const QColor kRed(0xFFDC2626);
} // namespace

SettingsSessionSection::SettingsSessionSection(QWidget* parent)
    : QWidget(parent), _auth(StateHolderRegistry::current().get<AuthProvider>()) {
    setObjectName(QStringLiteral("settings_session_section"));
    auto* card = SettingsCard::fill(
        this, new SettingsCard(QStringLiteral("person"), kAccent, QStringLiteral("Account & Session"),
                               QStringLiteral("Manage logged-in session and user authorization."), this));

    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    auto* avatar = new Avatar(48, card);
    avatar->setLook(
        {Avatar::Shape::circle, QStringLiteral("person"), QString(), QColor(0x220F766E), kAccent});
    row->addWidget(avatar, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    _name = SettingsCard::label(QString(), 16, 700, card);
    texts->addWidget(_name);
    _detail = SettingsCard::mutedLabel(QString(), card);
    texts->addWidget(_detail);
    _email = SettingsCard::mutedLabel(QString(), card);
    texts->addWidget(_email);
    row->addLayout(texts, 1);
    card->body()->addLayout(row);

    _logout = new QPushButton(QStringLiteral("Log Out of Application"), card);
    _logout->setIcon(AppIcons::icon(QStringLiteral("logout"), Qt::white, 20));
    // The style sheet takes the colour as text: name() gives "#dc2626".
    _logout->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(kRed.name()));
    connect(_logout, &QPushButton::clicked, this, &SettingsSessionSection::logoutRequested);
    card->body()->addWidget(_logout);

    connect(&_auth, &AuthProvider::changed, this, &SettingsSessionSection::render);
    // Comes last because render writes to all three labels, and their pointers hold no valid value
    // until the lines above have set them.
    render();
}

// Reads every text anew and keeps no copy. A business "Corner Shop" and a role "Owner" give
// "Corner Shop • Role: Owner".
void SettingsSessionSection::render() {
    _name->setText(_auth.userName());
    _detail->setText(_auth.businessName() + QStringLiteral(" • Role: ") + _auth.userRole());
    _email->setText(_auth.userEmail());
}
