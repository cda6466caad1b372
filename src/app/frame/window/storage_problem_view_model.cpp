/*
 * Maps a stored problem and the UI strings to the texts of the storage error window; both are set
 * once in the constructor, which is what lets the properties be CONSTANT.
 */
#include "frame/window/storage_problem_view_model.h"

#include <QDir>

namespace tarvio::frame {

StorageProblemViewModel::StorageProblemViewModel(data::StorageProblem problem,
                                                 ui::AppStrings strings, QObject* parent)
    : QObject(parent), m_problem(std::move(problem)), m_strings(strings) {}

QString StorageProblemViewModel::title() const { return m_strings.storageProblemTitle(); }

QString StorageProblemViewModel::cause() const {
  switch (m_problem.kind) {
    case data::StorageProblem::Kind::readOnly:
      return m_strings.storageReadOnly();
    case data::StorageProblem::Kind::full:
      return m_strings.storageFull();
    case data::StorageProblem::Kind::unusable:
      // Shares the return below the switch, so a value outside the enum still gets a cause.
      break;
  }
  return m_strings.storageUnusable();
}

QString StorageProblemViewModel::folderLine() const {
  // On Windows "D:/data/tv" is shown as "D:\data\tv"; elsewhere the path stays as it is.
  return m_strings.storageFolder().arg(QDir::toNativeSeparators(m_problem.folder));
}

QString StorageProblemViewModel::hint() const { return m_strings.storageDataKept(); }

QString StorageProblemViewModel::closeText() const { return m_strings.exitApp(); }

// Only announces the wish; closing is up to whoever is connected.
void StorageProblemViewModel::close() { emit closeRequested(); }

}  // namespace tarvio::frame
