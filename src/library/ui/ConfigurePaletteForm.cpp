/*
 * Runs the modal dialog that edits the palette, as a view over FConfig, which holds the tabs, the
 * components, both selections and the state of the tool buttons. A click or a row change calls a
 * TPaletteConfig method and then Sync, which refills both lists and the buttons from the model.
 * Filling the lists raises the same selection signals as the user does, so FSyncing marks that
 * time and the handlers ignore them. Showing the dialog resets the model before the first Sync,
 * and OK closes it only when OkClick returns true.
 */
#include "library/ui/ConfigurePaletteForm.h"

#include "document/DocHost.h"
#include "library/Lib.h"

#include <QBoxLayout>
#include <QEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

// Sync stores each entry's state and picture under these two roles, and TEntryDelegate::paint
// reads them back.
constexpr int kStateRole = Qt::UserRole;
constexpr int kPictureRole = Qt::UserRole + 1;

// Turns the white pixels transparent by a mask. A resource that fails to load comes back as a null
// pixmap without a mask.
QPixmap TransparentBitmap(const QString& resource) {
    QPixmap pix(resource);
    if (!pix.isNull()) pix.setMask(pix.createMaskFromColor(Qt::white));
    return pix;
}

// Draws one entry as the dialog's lists do: selection fill, picture, name in Consolas 12.
class TEntryDelegate : public QStyledItemDelegate {
public:
    // The flag selects the component layout, with its larger offsets and state colours; without it
    // the narrower tab layout is drawn.
    TEntryDelegate(bool components, int height, QObject* parent)
        : QStyledItemDelegate(parent), FComponents(components), FHeight(height) {}

    // Every row of a list has the same height, which setUniformItemSizes in MakeList relies on.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), FHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The view uses one painter for many rows, so the font and pen set here must be undone by
        // the restore at the end.
        painter->save();
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(r, selected ? QColor(150, 225, 255) : option.palette.base().color());
        const QPixmap pic = index.data(kPictureRole).value<QPixmap>();
        painter->drawPixmap(r.left() + 3, r.top() + (FComponents ? 4 : 0), pic);
        QFont font(QStringLiteral("Consolas"));
        font.setPointSize(12);
        painter->setFont(font);
        QColor color(64, 64, 64);
        // Only component names show their state by colour, dark grey being the shown state; tabs
        // show it by their picture alone.
        if (FComponents) {
            const int state = index.data(kStateRole).toInt();
            if (state == tsNoFolder) color = Qt::red;
            if (state == tsHidden) color = QColor(192, 192, 192);
        }
        painter->setPen(color);
        // drawText takes the baseline rather than the top of the text, so the font's ascent is
        // added.
        const int top = r.top() + (FComponents ? 5 : 0) + QFontMetrics(font).ascent();
        painter->drawText(r.left() + (FComponents ? 35 : 25), top, index.data().toString());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            // An outline one pixel wide reaches one pixel past the rectangle's width and height,
            // so the rectangle is shrunk to keep the focus frame inside the row.
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    bool FComponents;
    int FHeight;
};

QListWidget* MakeList(bool components, QWidget* parent) {
    auto* list = new QListWidget(parent);
    // The view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    list->setItemDelegate(new TEntryDelegate(components, components ? 32 : 20, list));
    list->setUniformItemSizes(true);
    list->setFocusPolicy(Qt::ClickFocus); // no focus by tabbing
    return list;
}

} // namespace

TConfigurePaletteForm::TConfigurePaletteForm(TDocHost& host, QWidget* parent)
    : QDialog(parent), FHost(host), FConfig(host) {
    setWindowTitle(QStringLiteral("Configure Palette"));
    setFixedSize(506, 361);
    ACTIVTABBmp = TransparentBitmap(QStringLiteral(":/bitmaps/ACTIVTAB"));
    NOFOLDERTABBmp = TransparentBitmap(QStringLiteral(":/bitmaps/NOFOLDERTAB"));
    NOTABBmp = TransparentBitmap(QStringLiteral(":/bitmaps/NOTAB"));
    ACTIVCOMPONENTBBmp = TransparentBitmap(QStringLiteral(":/bitmaps/ACTIVCOMPONENT"));
    NOACTIVCOMPONENTBBmp = TransparentBitmap(QStringLiteral(":/bitmaps/NOACTIVCOMPONENT"));
    // The position in this array is the number that TToolButton::Image refers to, so SyncButtons
    // shows the wrong pictures if the order changes.
    const char* tools[6] = {"ToolShow", "ToolHide", "ToolDeleteEmpty",
                            "ToolDown", "ToolUp",   "ToolDelete"};
    for (int i = 0; i < 6; ++i)
        FToolImages[i] =
            TransparentBitmap(QStringLiteral(":/authoring/") + QLatin1String(tools[i]));

    auto* splitter = new QSplitter(Qt::Horizontal);
    // Builds one half of the dialog, a list above a bar of four buttons. The tab side fills
    // FButtons 0 to 3 and the component side 4 to 7.
    auto side = [this, splitter](bool components, int firstButton) {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        QListWidget* list = MakeList(components, box);
        layout->addWidget(list);
        auto* bar = new QHBoxLayout;
        for (int i = firstButton; i < firstButton + 4; ++i) {
            FButtons[i] = new QToolButton(box);
            FButtons[i]->setAutoRaise(true);
            // Without focus of their own, the buttons leave it on the list when clicked.
            FButtons[i]->setFocusPolicy(Qt::NoFocus);
            bar->addWidget(FButtons[i]);
        }
        bar->addStretch();
        layout->addLayout(bar);
        splitter->addWidget(box);
        return list;
    };
    FTabList = side(false, 0);
    FCompList = side(true, 4);
    splitter->widget(0)->setFixedWidth(185);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* main = new QVBoxLayout(this);
    main->addWidget(splitter);
    main->addLayout(buttons);

    // Catches row changes made with the keyboard. The tests drop the changes Sync makes, the row
    // -1 of a list without a current entry, and a row the model has already selected.
    connect(FTabList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!FSyncing && row >= 0 && row != FConfig.TabIndex()) TabListClick(row);
    });
    // A click on the row that is already current changes no row and is reported only by this
    // signal.
    connect(FTabList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { TabListClick(FTabList->row(item)); });
    connect(FCompList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!FSyncing && row >= 0 && row != FConfig.CompIndex()) CompListClick(row);
    });
    connect(FCompList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { CompListClick(FCompList->row(item)); });

    using C = TPaletteConfig;
    // The order must match FButtons and the model array in SyncButtons: entry 5, for example, is
    // CompDown in all three.
    void (C::*actions[8])() = {&C::TabStatusClick, &C::TabDownClick,    &C::TabUpClick,
                               &C::DelTabClick,    &C::CompStatusClick, &C::CompDownClick,
                               &C::CompUpClick,    &C::DelCompClick};
    // The member pointer is copied into the lambda because the array is gone once the constructor
    // returns.
    for (int i = 0; i < 8; ++i)
        connect(FButtons[i], &QToolButton::clicked, this, [this, a = actions[i]] { Run(a); });
    // When OkClick returns false the dialog stays open with the edits still in the model.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (FConfig.OkClick()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TConfigurePaletteForm::SetPaletteRebuild(std::function<void()> rebuild) {
    FConfig.OnPaletteChanged = std::move(rebuild);
}

int TConfigurePaletteForm::Execute() {
    return exec();
}

// The reset happens at each showing and not in the constructor, so one dialog object can be opened
// repeatedly. Sync has to come after it to display the fresh state.
void TConfigurePaletteForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FConfig.Reset();
    FTabList->setFocus();
    Sync();
}

// On activation only the buttons are refreshed and the lists keep their entries. The event still
// goes on to QDialog, which needs it for its own handling.
bool TConfigurePaletteForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FConfig.Activate();
        FTabList->setFocus();
        SyncButtons();
    }
    return QDialog::event(event);
}

void TConfigurePaletteForm::TabListClick(int row) {
    FConfig.TabClick(row);
    Sync();
}

void TConfigurePaletteForm::CompListClick(int row) {
    FConfig.CompClick(row);
    Sync();
}

// All eight tool buttons pass through here, so the lists and buttons are refreshed after each
// action, whatever it changed.
void TConfigurePaletteForm::Run(void (TPaletteConfig::*action)()) {
    (FConfig.*action)();
    Sync();
}

void TConfigurePaletteForm::Sync() {
    // Clearing, filling and selecting below all emit currentRowChanged; without the flag these
    // would reach the model as clicks and start Sync again from inside itself.
    FSyncing = true;
    const std::vector<TBufTab>& tabs = FConfig.Tabs();
    FTabList->clear();
    for (const TBufTab& tab : tabs) {
        auto* item = new QListWidgetItem(tab.Name, FTabList);
        item->setData(kStateRole, tab.State);
        // Any state other than shown or hidden gets the picture for a missing folder.
        const QPixmap& pic = tab.State == tsShown    ? ACTIVTABBmp
                             : tab.State == tsHidden ? NOTABBmp
                                                     : NOFOLDERTABBmp;
        item->setData(kPictureRole, pic);
    }
    // Clearing the list lost the selection, so it is taken from the model again; an index of -1
    // selects nothing.
    FTabList->setCurrentRow(FConfig.TabIndex());
    FCompList->clear();
    for (const TPaletteEntry& e : FConfig.Components()) {
        auto* item = new QListWidgetItem(e.Name, FCompList);
        item->setData(kStateRole, e.State);
        item->setData(kPictureRole, e.Icon.Image.isNull() ? NOACTIVCOMPONENTBBmp
                                                          : QPixmap::fromImage(e.Icon.Image));
    }
    FCompList->setCurrentRow(FConfig.CompIndex());
    FSyncing = false;
    SyncButtons();
}

void TConfigurePaletteForm::SyncButtons() {
    const TToolButton* model[8] = {
        &FConfig.TabStatusBtn,  &FConfig.TabDownBtn,  &FConfig.TabUpBtn,  &FConfig.DelTabBtn,
        &FConfig.CompStatusBtn, &FConfig.CompDownBtn, &FConfig.CompUpBtn, &FConfig.DelCompBtn};
    for (int i = 0; i < 8; ++i) {
        FButtons[i]->setEnabled(model[i]->Enabled);
        FButtons[i]->setToolTip(model[i]->Hint);
        const int image = model[i]->Image;
        // An image number outside 0 to 5 clears the icon instead of reading past FToolImages.
        FButtons[i]->setIcon(image >= 0 && image < 6 ? QIcon(FToolImages[image]) : QIcon());
    }
}
