#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "app/data/local/library_test_util.h"

namespace tarvio::offline::test {

// The library's temporary database with two accounts, and a documents folder of its own.
class OfflineDbTest : public data::test::LibraryDbTest {
 protected:
  void SetUp() override {
    LibraryDbTest::SetUp();
    documents = QDir(folder()).filePath("documents");
    ASSERT_TRUE(QDir().mkpath(documents));
  }

  // Writes a file (and its folders) under the account's root.
  QString writeUnderRoot(std::int64_t accountId, const QString& relPath, const QByteArray& data) {
    const QString path = rootOf(accountId) + "/" + relPath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
  }
  QString rootOf(std::int64_t accountId) const {
    return documents + "/offline/" + QString::number(accountId);
  }

  QString documents;
};

}  // namespace tarvio::offline::test
