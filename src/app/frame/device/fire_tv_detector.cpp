/*
 * Answers false straight away; no platform query stands behind it.
 */
#include "frame/device/fire_tv_detector.h"

#include <QCoro/QCoroTask>

namespace tarvio::frame {

QCoro::Task<bool> FireTvDetector::isFireTv() { co_return false; }

}  // namespace tarvio::frame
