#pragma once

#include <QSize>
#include <QString>

#include "frame/plugin_services.h"

namespace tarvio::frame {

enum class TitleBarStyle { normal, hidden };

// The program's main window as the application code shapes it (the window-manager service).
class DesktopWindow : public PluginService {
 public:
  virtual void setSize(QSize size) = 0;
  virtual QSize size() const = 0;
  virtual void setMinimumSize(QSize size) = 0;
  virtual QSize minimumSize() const = 0;
  // Centred in the available area of the window's screen.
  virtual void center() = 0;
  virtual void setTitle(const QString& title) = 0;
  virtual QString title() const = 0;
  virtual void setTitleBarStyle(TitleBarStyle style) = 0;
  virtual TitleBarStyle titleBarStyle() const = 0;
  virtual void show() = 0;
  virtual void focus() = 0;
  virtual bool isVisible() const = 0;
  virtual void minimize() = 0;
  virtual bool isMinimized() const = 0;
  virtual void maximize() = 0;
  virtual bool isMaximized() const = 0;
  // Back to the normal state from minimised, maximised or full screen.
  virtual void restore() = 0;
  // Moves the window with the pointer, from a press on a title bar the application draws.
  // False when the platform cannot.
  virtual bool startDragging() = 0;
  virtual void setFullScreen(bool fullScreen) = 0;
  virtual bool isFullScreen() const = 0;
  // Closing ends the host's loop: the program leaves with 0.
  virtual void close() = 0;
  // Closes and releases the platform window.
  virtual void destroy() = 0;
};

}  // namespace tarvio::frame
