#include "toolkit/drawing/water_panel.h"

#include <QImage>
#include <QPalette>
#include <memory>

#include <gtest/gtest.h>

#include "scene/panel.h"
#include "tests/support/screen_colours.h"

// The main window destroys its scene before its child widgets, so the water panel
// widget outlives the panel it shows and must let go of it.
TEST(WaterPanelLifetime, WidgetOutlivingItsSceneStopsShowingIt) {
    toolkit::WaterPanel widget;
    auto panel = std::make_unique<scene::TPanel>();
    panel->SetBounds({0, 0, 40, 30});
    panel->SetColor(scene::clNavy);
    widget.SetScene(*panel);
    ASSERT_EQ(widget.grab().toImage().pixel(20, 15), screen::kNavy);

    panel.reset();
    EXPECT_EQ(widget.grab().toImage().pixel(20, 15),
              widget.palette().color(QPalette::Window).rgb());
}
