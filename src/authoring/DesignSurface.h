// The New Component dialog's design surface without widgets: the pin lists, the body frame with
// its picture, the icon, scrolling, mouse-driven sizing and pin dragging, and the status texts.
#pragma once

#include "authoring/PinLists.h"
#include "library/LibComponent.h"

#include <QRect>
#include <QString>
#include <vector>

class QPainter;
class TCircuitDoc;

// The pointer shape the surface asks for.
enum class TSurfaceCursor { Default, SizeHor, SizeVer, Hand, Drag };

class TDesignSurface {
public:
    // The frame's top edge in surface coordinates (unscrolled); its visible top is this less the
    // scroll position.
    static constexpr int FrameTopY = 40;
    // Client size of the dialog's main panel: 627 wide less the 17 of the scroll bar; 375 high
    // less the top panel (41) and the status bar (19).
    static constexpr int DefaultPanelWidth = 610;
    static constexpr int DefaultPanelHeight = 315;

    // Creates the surface as the dialog's creation does (frame 33 x 43 at the top, centred).
    TDesignSurface();

    // The main panel's client size; call before Create or Show.
    void SetPanelSize(int width, int height);
    // Frame 33 wide, 43 high, top 40, centred in the panel; then UpdateLayout.
    void Create();
    // Prepares the surface for `doc` each time the dialog opens: proposed class name, scroll 0,
    // no body picture, the default icon, pins made from the document's markers on consecutive
    // rows, the frame sized for the larger pin count, the scroll range.
    void Show(const TCircuitDoc& doc);
    // Fits the image 1 pixel inside the frame, moves the pins with the body and sets the status
    // texts.
    void UpdateLayout();
    // The scroll bar moved: the frame's visible top becomes 40 less `position`.
    void SetScrollPos(int position);

    // Mouse handlers; (x, y) are visible coordinates of the surface.
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);

    // Draws the frame, the body picture and the pins with their names.
    void Paint(QPainter& painter) const;

    // Geometry. The frame is CompBevel (visible coordinates); the image is 1 pixel inside it.
    int FrameLeft() const { return FFrameLeft; }
    int FrameTop() const { return FFrameTop; }
    int FrameWidth() const { return FFrameWidth; }
    int FrameHeight() const { return FFrameHeight; }
    int FrameRight() const { return FFrameLeft + FFrameWidth; }
    int ImageLeft() const { return FFrameLeft + 1; }
    int ImageTop() const { return FFrameTop + 1; }
    int ImageWidth() const { return FFrameWidth - 2; }
    int ImageHeight() const { return FFrameHeight - 2; }
    int PanelWidth() const { return FPanelWidth; }
    int PanelHeight() const { return FPanelHeight; }
    int ScrollPos() const { return FScrollPos; }
    int ScrollMax() const { return FScrollMax; }
    // Sets the frame's size directly (as a finished drag leaves it); then UpdateLayout.
    void SetFrameSize(int width, int height);

    // The Generate button: a body picture of the image's size drawn from the class name edit's
    // text and the pins where they are now (TBodyGenerator), replacing any body.
    void GenerateBody();
    // The default layout for a generated body: the frame widened, centred again, to the width
    // TBodyGenerator::FitWidth gives for the pins' names and the class name (never narrower).
    void FitFrameToNames();

    TSurfaceCursor Cursor() const { return FCursor; }
    // Status panel 0 and 1.
    const QString& StatusText(int panel) const { return FStatus[panel == 0 ? 0 : 1]; }

    // The dialog's fields.
    int CellSize = 10;
    std::vector<TIORec> InputAr;
    std::vector<TIORec> OutputAr;
    int InputCount = 0;
    int OutputCount = 0;
    int MaxIO = 0;
    QString TComponentName; // the class name proposed when the dialog opened
    QString ClassNameText;  // the class name edit's text
    TBmpPicture Body;       // the body picture; empty when none is loaded
    TBmpPicture Icon;       // the icon picture; empty when none is loaded

    bool HResize = false;
    bool VResize = false;
    bool HMove = false;
    bool VMove = false;
    bool StartConnMove = false;
    uint8_t ConnType = 0;
    int ConnIndex = 0;
    int VertPos = 0;

private:
    // Index of the pin under the pointer: inputs first, then outputs; false when none.
    bool PinAt(int x, int yc, uint8_t& type, int& index) const;
    void DragWidth(int x);
    void DragHeight(int y);
    void DragPin(int x, int yc);
    void DropPin(int x, int yc);
    void ClampPin(TIORec& pin) const;
    int PinYLimit() const { return FScrollMax + FPanelHeight - 10; }
    int ScrollMaxFor(int frameHeight) const;

    int FPanelWidth = DefaultPanelWidth;
    int FPanelHeight = DefaultPanelHeight;
    int FFrameLeft = 0;
    int FFrameTop = FrameTopY;
    int FFrameWidth = 33;
    int FFrameHeight = 43;
    int FScrollPos = 0;
    int FScrollMax = 0;
    TSurfaceCursor FCursor = TSurfaceCursor::Default;
    QString FStatus[2];
};
