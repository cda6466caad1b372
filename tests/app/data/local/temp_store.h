#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "support/coro/blocking_wait.h"
#include "support/time/clock.h"

namespace tarvio::data::test {

// A fresh tarvio.db in its own temporary folder, and a clock that stands still.
class TempDatabaseTest : public ::testing::Test {
 protected:
  std::shared_ptr<support::sqlite::Database> db() {
    return support::blockingWait(helper.database());
  }

  QTemporaryDir dir;
  DatabaseHelper helper{dir.path()};
  support::ManualClock clock{1'700'000'000'000};
};

inline void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

}  // namespace tarvio::data::test
