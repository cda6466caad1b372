#pragma once

#include <QCoro/QCoroFwd>

namespace tarvio::frame {

// Whether this is an Android TV box. Only Android reports that; every failure reads as false.
class AndroidTvDetector {
 public:
  static QCoro::Task<bool> isAndroidTv();
};

}  // namespace tarvio::frame
