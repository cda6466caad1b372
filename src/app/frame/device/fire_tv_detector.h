#pragma once

#include <QCoro/QCoroFwd>

namespace tarvio::frame {

// Whether this is an Amazon Fire TV. Only Android reports that; every failure reads as false.
class FireTvDetector {
 public:
  static QCoro::Task<bool> isFireTv();
};

}  // namespace tarvio::frame
