#pragma once

#include <QWidget>

#include "scene/panel.h"
#include "toolkit/drawing/figure_sprites.h"

namespace toolkit {

// The water panel on the main window: paints the scene's panel and turns its redraw
// marks into update(QRect), which Qt merges so that all the changes of one handler
// reach the screen in one paint.
class WaterPanel final : public QWidget, public scene::RedrawSink {
    Q_OBJECT
public:
    explicit WaterPanel(QWidget* parent = nullptr);
    ~WaterPanel() override;

    // Shows this panel of the scene, placed where the panel says.
    void SetScene(scene::TPanel& panel);
    // Stops showing the scene; it need not be called before the scene is destroyed.
    void ClearScene();

    void Invalidate(const scene::Rect& area) override;
    void InvalidateBands(std::span<const scene::Rect> bands) override;
    void PanelDestroyed() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    scene::TPanel* panel_ = nullptr;
    // The figures as drawn for this widget's screen, kept from paint to paint.
    FigureSprites sprites_;
};

}  // namespace toolkit
