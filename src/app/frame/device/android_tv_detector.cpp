/*
 * Answers false straight away, without asking the platform anything.
 */
#include "frame/device/android_tv_detector.h"

#include <QCoro/QCoroTask>

namespace tarvio::frame {

QCoro::Task<bool> AndroidTvDetector::isAndroidTv() { co_return false; }

}  // namespace tarvio::frame
