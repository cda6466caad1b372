/*
 * Turns the sheet host's close callback into something a coroutine can wait for: it opens the
 * sheet, sleeps on a wakeup and returns the result that the callback stored.
 */
#include "live/live_sheet_result.h"

#include <memory>
#include <utility>

#include <QCoro/QCoroTask>

#include "support/coro/wakeup.h"

namespace tarvio::live {

namespace {

// Set once the sheet has closed.
struct SheetClosed {
  std::optional<QVariant> result;
  support::Wakeup closed;
};

}  // namespace

QCoro::Task<std::optional<QVariant>> awaitSheetResult(ui::TvSheetHost& host, const QUrl& source,
                                                      QObject* content) {
  auto closed = std::make_shared<SheetClosed>();
  host.open(source, content, [closed](std::optional<QVariant> result) {
    // Stored before notify(), because the waiter reads it on waking.
    closed->result = std::move(result);
    closed->closed.notify();
  });
  co_await closed->closed;
  std::optional<QVariant> result = closed->result;
  co_return result;
}

}  // namespace tarvio::live
