// The New Component dialog's paint box: draws the design surface and hands it the mouse.
#pragma once

#include <QWidget>
#include <functional>

class TDesignSurface;

class TDesignSurfaceView : public QWidget {
    Q_OBJECT
public:
    TDesignSurfaceView(TDesignSurface& surface, QWidget* parent = nullptr);

    // Called after every mouse event the surface handled (scroll range, status texts).
    std::function<void()> OnChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void AfterMouse();

    TDesignSurface& FSurface;
};
