#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "ui/models/record_list_model.h"

namespace tarvio::ui {

class TvSheetHost;

// One open sheet or dialog as QML loads it: its file and the state object it shows.
struct TvOpenSheet {
  Q_GADGET
  Q_PROPERTY(int sheetId MEMBER sheetId)
  Q_PROPERTY(QUrl sheetSource MEMBER sheetSource)
  Q_PROPERTY(QObject* sheetContent MEMBER sheetContent)

 public:
  int sheetId = 0;
  QUrl sheetSource;
  QObject* sheetContent = nullptr;

  bool operator==(const TvOpenSheet&) const = default;
};

// The handle of one open sheet: closing it closes that sheet only, whichever lies on top, and
// does nothing once the sheet has closed (or its host has gone).
class TvSheetHandle {
 public:
  TvSheetHandle(QPointer<TvSheetHost> host, int id) : m_host(std::move(host)), m_id(id) {}

  int id() const { return m_id; }
  bool isOpen() const;
  // None: closed without a result (dismissed).
  void close(std::optional<QVariant> result = std::nullopt) const;

 private:
  QPointer<TvSheetHost> m_host;
  int m_id;
};

// The sheets and dialogs open over one screen, newest on top. Opening returns a handle; the
// result (none when dismissed) reaches the opener's callback once the sheet has left the list.
// Back closes the top one. A host that goes closes what is still open, without results. UI
// thread only.
class TvSheetHost : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by its screen's view model")
  Q_PROPERTY(tarvio::ui::RecordListModelBase* sheets READ sheets CONSTANT)
  Q_PROPERTY(bool hasSheet READ hasSheet NOTIFY changed)

 public:
  using Closed = std::function<void(std::optional<QVariant> result)>;

  explicit TvSheetHost(QObject* parent = nullptr);
  ~TvSheetHost() override;

  // The host takes `content` and deletes it once the sheet has closed (later, so the sheet's
  // items never read a deleted object).
  TvSheetHandle open(QUrl source, QObject* content, Closed onClosed);

  bool isOpen(int id) const;
  void close(int id, std::optional<QVariant> result);
  // Back: the top sheet closes without a result; false when none is open.
  Q_INVOKABLE bool closeTop();
  // From a sheet's own items.
  Q_INVOKABLE void finish(int id, const QVariant& result) { close(id, result); }
  Q_INVOKABLE void dismiss(int id) { close(id, std::nullopt); }

  RecordListModelBase* sheets() { return &m_model; }
  bool hasSheet() const { return !m_open.empty(); }
  std::size_t count() const { return m_open.size(); }
  // The content and id of the top sheet, or none and 0.
  QObject* topContent() const;
  int topId() const { return m_open.empty() ? 0 : m_open.back().id; }

 signals:
  void changed();

 private:
  struct Open {
    int id;
    QUrl source;
    QObject* content;
    Closed onClosed;
  };
  void publish();

  std::vector<Open> m_open;
  RecordListModel<TvOpenSheet> m_model;
  int m_nextId = 1;
};

}  // namespace tarvio::ui
