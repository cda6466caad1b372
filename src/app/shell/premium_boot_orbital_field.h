#pragma once

#include <array>
#include <vector>

#include <QImage>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace tarvio::shell {

// The splash's night sky: four planets on tilted orbits, twinkling stars and amber dust, laid
// out once from a fixed seed (every start shows the same sky). During the exit everything but
// the stars is pulled towards the focal point.
class PremiumBootOrbitalField {
 public:
  enum class PlanetKind { saturn, jupiter, earth, mars };
  struct Planet {
    PlanetKind kind;
    double cx, cy, rx, ry, tilt, speed, phase, radius, orbitScale, ringRate;
    QPointF positionAt(const QSizeF& size, double t) const;
  };
  struct Dust {
    int planetIndex;
    double offset, speed, size;
  };
  static constexpr unsigned kSeed = 777001;
  static constexpr int kStars = 140;
  static constexpr int kDust = 90;

  PremiumBootOrbitalField();

  static const std::array<Planet, 4>& defaultPlanets();
  // p itself without an exit; else p + (focal - p) * exit².
  static QPointF pullToward(QPointF p, QPointF focal, double exit);

  const std::vector<QPointF>& stars() const { return m_stars; }  // fractions of the box
  const std::vector<Dust>& dust() const { return m_dust; }
  // Where mote i is drawn.
  QPointF dustAt(int i, const QSizeF& size, QPointF focal, double t, double exit,
                 double progress) const;
  // A planet's drawn radius.
  static double planetRadius(const Planet& planet, double exit);
  // How long a planet's picture stays true: Saturn's ring sways and Jupiter's bands drift so
  // slowly that in this time no detail moves by more than a twentieth of a pixel.
  static double pictureLifetime(const Planet& planet);

  // One frame. The planets come from pictures drawn at their full radius, scaled during the
  // exit and redrawn once their lifetime has passed or the painter's scale changes.
  void paint(QPainter& painter, const QSizeF& size, QPointF focal, double t, double exit,
             double progress) const;
  // Off: every frame draws the planets directly (the pictures' reference).
  void setPlanetPictures(bool on) { m_planetPictures = on; }
  // A planet drawn directly, as its picture is made.
  static void paintPlanet(QPainter& painter, const Planet& planet, QPointF centre, double r,
                          double t);

 private:
  struct PlanetPicture {
    QImage image;
    double scale = 0;  // device pixels per logical pixel
    double drawnAt = 0;
  };
  const QImage& planetPicture(std::size_t index, double scale, double t) const;

  std::vector<QPointF> m_stars;
  std::vector<double> m_starPhases;
  std::vector<Dust> m_dust;
  mutable std::array<PlanetPicture, 4> m_pictures;
  bool m_planetPictures = true;
};

}  // namespace tarvio::shell
