#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::live {

// The guide transparency sheet over the live player: the details and bar percentages of the
// running preview, the row with the focus, the keys of each row and of "Aplică", and the saving
// flag. Every change moves the preview at once; only "Aplică" stores. UI thread only.
class EpgTransparencySheetState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the sheet's opener")
  Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY changed)
  Q_PROPERTY(int detailsPercent READ detailsPercent NOTIFY changed)
  Q_PROPERTY(int barPercent READ barPercent NOTIFY changed)
  Q_PROPERTY(bool compact READ compact CONSTANT)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(tarvio::live::EpgTransparencySheetState::Row focusRow READ focusRow NOTIFY changed)
  Q_PROPERTY(QString hint READ hint CONSTANT)
  Q_PROPERTY(QString failure READ failure NOTIFY changed)

 public:
  enum class Row { Details, Bar, Apply };
  Q_ENUM(Row)

  static constexpr const char* kTitle = "Transparență bare EPG";
  static constexpr const char* kCompactHint =
      "Glisează sliderul · previzualizare live · Aplică salvează";
  static constexpr const char* kHint = "Stânga/Dreapta: 0–100% · Aplică salvează setările";
  static constexpr const char* kDetailsLabel = "Detalii emisiune (sus)";
  static constexpr const char* kBarLabel = "Bară EPG (jos)";
  static constexpr const char* kCaption = "0% opac · 100% invizibil";
  static constexpr const char* kApply = "Aplică";
  static constexpr const char* kFailed = "Setările nu au putut fi salvate.";

  // Stores the bar and details percentages; throws when the store fails.
  using Apply = std::function<QCoro::Task<void>(int bar, int details)>;

  EpgTransparencySheetState(support::state::ProviderContainer& container, bool compact, Apply apply,
                            QObject* parent = nullptr);
  ~EpgTransparencySheetState() override;

  // The shorter window side below 720: the touch layout.
  static bool isCompact(double width, double height);

  bool hasPreview() const;
  int detailsPercent() const;
  int barPercent() const;
  bool compact() const { return m_compact; }
  bool saving() const { return m_saving; }
  Row focusRow() const { return m_focus; }
  QString hint() const;
  QString failure() const { return m_failure; }

  // A key press or repeat (a Qt key) on the focused row or button; false: not handled.
  Q_INVOKABLE bool key(int key);
  // A slider's value (compact).
  Q_INVOKABLE void setDetails(int percent);
  Q_INVOKABLE void setBar(int percent);
  Q_INVOKABLE void focus(tarvio::live::EpgTransparencySheetState::Row row);
  // "Aplică": nothing while saving or without a preview.
  Q_INVOKABLE void apply();
  QCoro::Task<void> runApply();
  // The sheet has closed: nothing that was waiting goes on.
  void closed() { *m_open = false; }

 signals:
  void changed();

 private:
  support::state::ProviderContainer& m_container;
  bool m_compact;
  Apply m_apply;
  Row m_focus;
  bool m_saving = false;
  QString m_failure;
  std::shared_ptr<bool> m_open = std::make_shared<bool>(true);
  support::state::Subscription m_preview;
};

}  // namespace tarvio::live
