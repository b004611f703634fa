/*
 * Shows or hides a warning according to whether the business file yields an active GST
 * registration. The constructor sets the fixed texts and hooks three triggers: the parent's show
 * event and two signals. Each leads to refresh(), which alone decides visibility.
 */
#include "features/gst/presentation/widgets/gst_registration_notice.h"

#include "core/database/app_database.h"
#include "core/providers/business_data_hub.h"
#include "core/services/auth_service.h"
#include "core/theme/app_theme.h"
#include "features/gst/data/gst_registration_repository.h"
#include "features/sync/services/first_sync.h"

#include <QDebug>
#include <QEvent>

#include <exception>

GstRegistrationNotice::GstRegistrationNotice(QWidget* parent) : NoticeBox(TextStyle::body, parent) {
    setObjectName(QStringLiteral("gst_registration_notice"));
    setAccent(AppTheme::of(this).color(AppTheme::ColorRole::warning));
    setIcon(QStringLiteral("warning"));
    setCaption(QStringLiteral("The shop's GST registration is not on this computer"));
    setText(missingText);
    if (parent)
        parent->installEventFilter(this);
    connect(&FirstSync::instance(), &FirstSync::changed, this, &GstRegistrationNotice::refresh);
    connect(&BusinessDataHub::instance(), &BusinessDataHub::businessChanged, this,
            &GstRegistrationNotice::refresh);
    // The signals report later changes only, so the first state has to be read here.
    refresh();
}

void GstRegistrationNotice::refresh() {
    bool missing = false;
    // Signed out, no file is the shop's: nothing to say, and none is opened just to look.
    if (AuthService::instance().isAuthenticated()) {
        try {
            missing = !GstRegistrationRepository::active().has_value();
        } catch (const std::exception& e) {
            // A failed read leaves missing false: the box hides and the log alone tells of it. Qt
            // does not support exceptions leaving event handlers, and eventFilter() calls this.
            qWarning().noquote() << "GstRegistrationNotice: the GST registration could not be read:"
                                 << e.what();
        }
    }
    setVisible(missing);
}

bool GstRegistrationNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Show)
        refresh();
    // Returning true here would keep the event from the parent.
    return NoticeBox::eventFilter(watched, event);
}
