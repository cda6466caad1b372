#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace tarvio::live {

// One item of the guide bar's status strip: a quality mode, a quality tier, the route, the
// archive mark or the channel's "#<id>". The colours are decided with the item, so the strip
// only draws them.
struct EpgBarChip {
  Q_GADGET
  Q_PROPERTY(bool isRoute READ isRoute)
  Q_PROPERTY(bool isChannelId READ isChannelId)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString detail MEMBER detail)
  Q_PROPERTY(bool strong MEMBER strong)
  Q_PROPERTY(bool available MEMBER available)
  Q_PROPERTY(QColor textColor MEMBER textColor)
  Q_PROPERTY(QColor fillColor MEMBER fillColor)
  Q_PROPERTY(QColor borderColor MEMBER borderColor)

 public:
  enum class Kind { Mode, Tier, Route, Archive, ChannelId };

  bool isRoute() const { return kind == Kind::Route; }
  bool isChannelId() const { return kind == Kind::ChannelId; }

  Kind kind = Kind::Tier;
  QString label;
  // The route's latency text ("<n>ms" or "—").
  QString detail;
  // Selected mode, active tier, a channel with an archive.
  bool strong = false;
  bool available = true;
  QColor textColor;
  QColor fillColor;
  QColor borderColor;

  bool operator==(const EpgBarChip&) const = default;
};

}  // namespace tarvio::live
