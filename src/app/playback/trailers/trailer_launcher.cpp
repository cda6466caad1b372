/*
 * Opens a trailer outside the program and suspends until the user comes back. The given address is
 * first rebuilt into a watch or search address, then confirmed unless the launch is direct, then
 * offered to the native channel and, if that does not open it, to the URL launcher. Focus goes
 * back only after a successful opening and return; a failed opening clears the return coordinator
 * instead.
 */
#include "playback/trailers/trailer_launcher.h"

#include <utility>

#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include "playback/trailers/trailer_address.h"
#include "playback/trailers/trailer_return_coordinator.h"
#include "playback/trailers/youtube_addresses.h"
#include "support/coro/wakeup.h"
#include "support/text/text_functions.h"

namespace tarvio::playback {
namespace {

Q_LOGGING_CATEGORY(lcTrailerLaunch, "tarvio.playback.TrailerPreview.launch")

// Ends at the first sign of the user's return, or at the limit.
QCoro::Task<void> waitForReturn(const TrailerLaunchContext& context) {
  // Shared with the callbacks rather than kept in this frame, because the delayed resume callback
  // can still fire after the wait has ended through another signal.
  auto done = std::make_shared<support::Wakeup>();
  auto away = std::make_shared<bool>(false);
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [done] { done->notify(); });
  limit.start(context.returnLimit);
  auto returned =
      context.returnChannel ? context.returnChannel->listen([done] { done->notify(); }) : nullptr;
  const auto resumeDelay = context.resumeDelay;
  auto onState = [done, away, resumeDelay](AppLifecycleState state) {
    if (state != AppLifecycleState::resumed) {
      *away = true;
      return;
    }
    // A resumed state counts only after some other state was seen, so one reported before the
    // program has left the foreground does not end the wait. After paused and then resumed, the
    // wake-up follows resumeDelay later.
    if (!*away) return;
    *away = false;
    QTimer::singleShot(resumeDelay, QCoreApplication::instance(), [done] { done->notify(); });
  };
  auto lifecycle = context.lifecycle ? context.lifecycle->listen(std::move(onState)) : nullptr;
  co_await *done;
  returned.reset();
  lifecycle.reset();
}

}  // namespace

std::optional<std::string> launchableTrailerUrl(const std::string& address) {
  if (auto id = extractYoutubeVideoId(address)) {
    return std::string(YoutubeAddresses::kWatchUrl) + "?v=" + *id;
  }
  const QUrl url(QString::fromStdString(support::text::trimmed(address)), QUrl::StrictMode);
  // Removing just the query leaves a port, user name or fragment in place, so an address with one
  // of these does not match. Other query items are dropped by the rebuild.
  if (!url.isValid() || url.scheme() != u"https" ||
      url.toString(QUrl::RemoveQuery).toStdString() != YoutubeAddresses::kSearchUrl) {
    return std::nullopt;
  }
  const QString words =
      QUrlQuery(url).queryItemValue(QStringLiteral("search_query"), QUrl::FullyDecoded);
  if (words.trimmed().isEmpty()) return std::nullopt;
  const QByteArray encoded = words.toUtf8().toPercentEncoding(QByteArrayLiteral("!*'()"));
  return std::string(YoutubeAddresses::kSearchUrl) + "?search_query=" + encoded.toStdString();
}

QCoro::Task<TrailerLaunchOutcome> launchTrailerWithConfirmation(
    TrailerLaunchContext context, bool directLaunch, std::optional<std::string> address) {
  // Blank or unparsable text ends quietly: no snack bar, and the return coordinator is left as it
  // was.
  if (!address || support::text::trimmed(*address).empty()) co_return TrailerLaunchOutcome::nothing;
  const QUrl parsed(QString::fromStdString(support::text::trimmed(*address)), QUrl::StrictMode);
  if (!parsed.isValid()) co_return TrailerLaunchOutcome::nothing;

  const auto cannotOpen = [&context] {
    TrailerReturnCoordinator::clear();
    if (context.mounted() && context.showCannotOpen) context.showCannotOpen(kCannotOpenSnackBar);
  };
  const auto url = launchableTrailerUrl(*address);
  if (!url) {
    qCInfo(lcTrailerLaunch) << "a trailer address the program did not build is not opened";
    cannotOpen();
    co_return TrailerLaunchOutcome::notOpened;
  }
  const auto id = extractYoutubeVideoId(*address);
  if (!directLaunch) {
    // A missing dialog counts as a refusal. The screen is tested again because it may have gone
    // while the dialog was open.
    const bool yes = context.confirm ? co_await context.confirm() : false;
    if (!yes || !context.mounted()) co_return TrailerLaunchOutcome::declined;
  }
  bool opened = false;
  if (id && context.launchChannel) {
    try {
      // An exception leaves opened false, so the URL launcher below still gets its try. An address
      // without an id goes straight there.
      opened = co_await context.launchChannel->openVideo(*id, *url);
    } catch (const std::exception& e) {
      qCInfo(lcTrailerLaunch) << "native YouTube launch failed:" << e.what();
    }
  }
  if (!opened && context.urls && context.urls->canOpen(*url)) opened = context.urls->open(*url);
  if (!opened) {
    cannotOpen();
    co_return TrailerLaunchOutcome::notOpened;
  }
  co_await waitForReturn(context);
  TrailerReturnCoordinator::refocusIfArmed();
  co_return TrailerLaunchOutcome::opened;
}

}  // namespace tarvio::playback
