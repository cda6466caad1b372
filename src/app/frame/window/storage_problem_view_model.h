#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/local/storage_problem.h"
#include "ui/strings/app_strings.h"

namespace tarvio::frame {

// What the window says when the data folder cannot keep the database: the cause in plain words,
// the folder, and that the data was left as it is. Made by the app entry; OK or Back closes.
class StorageProblemViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the app entry")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString cause READ cause CONSTANT)
  Q_PROPERTY(QString folderLine READ folderLine CONSTANT)
  Q_PROPERTY(QString hint READ hint CONSTANT)
  Q_PROPERTY(QString closeText READ closeText CONSTANT)

 public:
  StorageProblemViewModel(data::StorageProblem problem, ui::AppStrings strings,
                          QObject* parent = nullptr);

  const data::StorageProblem& problem() const { return m_problem; }
  QString title() const;
  QString cause() const;
  QString folderLine() const;
  QString hint() const;
  QString closeText() const;

  Q_INVOKABLE void close();

 signals:
  void closeRequested();

 private:
  data::StorageProblem m_problem;
  ui::AppStrings m_strings;
};

}  // namespace tarvio::frame
