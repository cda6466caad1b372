#pragma once

#include <array>

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "shell/premium_boot_section.h"
#include "ui/models/record_list_model.h"

namespace tarvio::shell {

// The boot progress panel's numbers: which of the four section badges waits, loads or is done,
// how bright each badge and connector is at the panel's clock, and the percentage text. The QML
// panel only draws what this gives.
class PremiumBootProgressPanelViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
  Q_PROPERTY(double seconds READ seconds WRITE setSeconds NOTIFY changed)
  // The badges' labels in section order; the default language's until set.
  Q_PROPERTY(QStringList labels READ labels WRITE setLabels NOTIFY changed)
  Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
  // The four badges in order.
  Q_PROPERTY(tarvio::ui::RecordListModelBase* sections READ sectionsModel CONSTANT)
  Q_PROPERTY(double connectorOpacity READ connectorOpacity NOTIFY changed)

 public:
  enum class Section { auth, liveTv, movies, series };
  using State = PremiumBootSectionState;
  static constexpr std::array<Section, 4> kSections = {Section::auth, Section::liveTv,
                                                       Section::movies, Section::series};

  explicit PremiumBootProgressPanelViewModel(QObject* parent = nullptr);

  static double loadingThreshold(Section section);
  static double doneThreshold(Section section);
  static QColor colour(Section section);
  static const char* name(Section section);
  static const char* stateName(State state);
  static State stateAt(Section section, double progress);
  // The connector in front of a section; auth has none, so it is never lit.
  static bool connectorLitAt(Section section, double progress);
  // 100·progress within 0..100, no decimals, then "%".
  static QString percentAt(double progress);
  // The loading badge's breathing (1 otherwise) and the badge's brightness.
  static double pulseAt(State state, double seconds);
  static double levelAt(State state, double seconds);
  // The lit connector's amber opacity.
  static double connectorOpacityAt(double seconds);

  double progress() const { return m_progress; }
  void setProgress(double progress);
  double seconds() const { return m_seconds; }
  void setSeconds(double seconds);
  QStringList labels() const { return m_labels; }
  void setLabels(const QStringList& labels);
  QString percentText() const { return percentAt(m_progress); }
  const std::vector<PremiumBootSection>& sections() const { return m_sections.rows(); }
  ui::RecordListModelBase* sectionsModel() { return &m_sections; }
  double connectorOpacity() const { return connectorOpacityAt(m_seconds); }

 signals:
  void changed();

 private:
  double m_progress = 0;
  double m_seconds = 0;
  void update();

  QStringList m_labels;
  ui::RecordListModel<PremiumBootSection> m_sections;
};

}  // namespace tarvio::shell
