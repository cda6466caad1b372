/*
 * Declares the desktop window service that puts the frame's window interface on top of a
 * QQuickWindow. The setters act on that window and the getters ask it, so the two stay in step
 * without any state kept in the service.
 */
#pragma once

#include <string_view>

#include "frame/desktop_window.h"
#include "plugins/plugin_names.h"
#include "plugins/plugin_registrar.h"

// Declared only, so that code including this header does not pull in Qt Quick.
class QQuickWindow;

namespace tarvio::plugins {

// The host's window as the application code shapes it. The window outlives this service.
class QuickDesktopWindow : public frame::DesktopWindow {
 public:
  explicit QuickDesktopWindow(QQuickWindow& window);

  void setSize(QSize size) override;
  QSize size() const override;
  void setMinimumSize(QSize size) override;
  QSize minimumSize() const override;
  void center() override;
  void setTitle(const QString& title) override;
  QString title() const override;
  void setTitleBarStyle(frame::TitleBarStyle style) override;
  frame::TitleBarStyle titleBarStyle() const override;
  void show() override;
  void focus() override;
  bool isVisible() const override;
  void minimize() override;
  bool isMinimized() const override;
  void maximize() override;
  bool isMaximized() const override;
  void restore() override;
  bool startDragging() override;
  void setFullScreen(bool fullScreen) override;
  bool isFullScreen() const override;
  void close() override;
  // Goes further than close(): the native window is released too.
  void destroy() override;

 private:
  // Not owned. Being a reference, it is never null and cannot be pointed at another window later.
  QQuickWindow& m_window;
};

void registerWindowManagerPlugin(PluginRegistrar& registrar);

}  // namespace tarvio::plugins
