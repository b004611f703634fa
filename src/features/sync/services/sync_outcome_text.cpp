/*
 * Turns the results of a push and a pull into one sentence for the user. A failure is settled
 * first, because its message replaces the counts, and a step that moved nothing is left out where
 * the other step says enough.
 */
#include "features/sync/services/sync_outcome_text.h"

#include "core/utils/count_text.h"
#include "features/sync/services/sync_result.h"

namespace {
QString changes(int count) {
    return CountText::of(count, QStringLiteral("change"));
}

// "Sending 53 changes failed", or "Sending failed" when the count is not known.
QString sendingFailed(int pending) {
    return pending > 0 ? QStringLiteral("Sending %1 failed").arg(changes(pending))
                       : QStringLiteral("Sending failed");
}
} // namespace

int SyncOutcomeText::received(const SyncResult& pull) {
    // A failed pull carries no summary and so counts as 0.
    return pull.pulledSummary ? pull.pulledSummary->total() : 0;
}

QString SyncOutcomeText::ofSync(const SyncResult& push, const std::optional<SyncResult>& pull, int pending) {
    if (!push.success)
        return sendingFailed(pending) + QStringLiteral(", so nothing was fetched: ") + push.message;
    if (!pull)
        return ofPush(push, pending);
    // With nothing sent, the pull's own failure sentence is enough. Otherwise the user must learn
    // that the changes did go out.
    if (!pull->success)
        return push.pushedCount == 0 ? ofPull(*pull)
                                     : QStringLiteral("Sent %1, but fetching failed: %2")
                                           .arg(changes(push.pushedCount), pull->message);
    const int came = received(*pull);
    if (push.pushedCount == 0 && came == 0)
        return upToDate;
    // Only the first number carries its noun: 3 sent and 5 received reads "Sent 3 changes and
    // received 5."
    return QStringLiteral("Sent %1 and received %2.").arg(changes(push.pushedCount)).arg(came);
}

QString SyncOutcomeText::ofPush(const SyncResult& push, int pending) {
    if (!push.success)
        return sendingFailed(pending) + QStringLiteral(": ") + push.message;
    if (push.pushedCount == 0)
        return QStringLiteral("Nothing was waiting to be sent.");
    return QStringLiteral("Sent %1 to the cloud.").arg(changes(push.pushedCount));
}

QString SyncOutcomeText::ofPull(const SyncResult& pull) {
    if (!pull.success)
        return QStringLiteral("Fetching failed: ") + pull.message;
    const int came = received(pull);
    if (came == 0)
        return QStringLiteral("Nothing new came from the cloud.");
    return QStringLiteral("Received %1 from the cloud.").arg(changes(came));
}
