#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QString>

class QQuickWindow;

namespace tarvio::host {

// The Linux host: loads the application library from the "data" folder beside the program,
// gives its entry a QML engine and a hidden window with the plug-ins registered, shows the
// window once the root scene is complete and runs until the window closes.
class HostProgram : public QObject {
  Q_OBJECT

 public:
  // `programFolder` holds "data"; `arguments` are UTF-8, without the program path.
  HostProgram(QString programFolder, std::vector<std::string> arguments, QObject* parent = nullptr);

  // 0 after the window closed; 1, with the cause logged and no window ever shown, when the
  // library, its entry, the engine or the root scene fails.
  int run();

 signals:
  // The window exists, hidden, before anything is registered or built into it.
  void windowCreated(QQuickWindow* window);
  void registrarRequested(QString name);
  void firstFrameSwapped();

 private:
  QString m_programFolder;
  std::vector<std::string> m_arguments;
};

}  // namespace tarvio::host
