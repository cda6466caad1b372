/*
 * Runs one launcher against a real shell script that records the arguments it was given, and
 * checks that a missing file ends in AppUpdateException. The other launcher must refuse with its
 * fixed text.
 */
#include "settings/process_installer_launcher.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/settings/spin_until.h"
#include "data/errors/app_update_exception.h"
#include "settings/app_update_repository.h"
#include "settings/windows_only_installer_launcher.h"

using tarvio::settings::ProcessInstallerLauncher;
using tarvio::settings::test::spinUntil;

TEST(ProcessInstallerLauncher, StartsTheFileWithExactlyItsArguments) {
  QTemporaryDir dir;
  const QString out = dir.filePath("arguments.txt");
  const QString script = dir.filePath("installer.sh");
  QFile file(script);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The script fills a ".part" file and renames it last, so the polled name appears only once all
  // the arguments are in it.
  file.write(("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + out + ".part'\nmv '" + out +
              ".part' '" + out + "'\n")
                 .toUtf8());
  file.close();
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  ProcessInstallerLauncher launcher;
  launcher.start(script, tarvio::settings::AppUpdateRepository::installerArguments());
  // Polling keeps the check independent of whether start() waits for the script to end.
  ASSERT_TRUE(spinUntil([&] { return QFile::exists(out); }));
  QFile written(out);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), "/SILENT\n/SUPPRESSMSGBOXES\n/NORESTART\n");

  EXPECT_THROW(launcher.start(dir.filePath("absent.exe"), {}), tarvio::data::AppUpdateException);
}

TEST(WindowsOnlyInstallerLauncher, RefusesWithItsText) {
  tarvio::settings::WindowsOnlyInstallerLauncher launcher;
  try {
    launcher.start("/tmp/x.exe", {});
    // Reached only if start() returned normally, which would otherwise let the test pass without
    // checking the text.
    ADD_FAILURE() << "no failure";
  } catch (const tarvio::data::AppUpdateException& e) {
    EXPECT_EQ(e.message(), "Instalarea automată este disponibilă doar pe Windows");
  }
}
