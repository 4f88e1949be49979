/*
 * Shows a panel with a clickable header strip, holding a caption and an arrow button, stacked
 * above a content widget that the caller fills. Whether the panel is collapsed is nothing but
 * whether the content is hidden. A left click on the header or a click on the arrow toggles it,
 * and a panel made not collapsible is held open with its arrow hidden.
 */
#include "settings/CategoryPanel.h"

#include "common/Look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The caption's text size and the header's inner margins.
constexpr int kCaptionFontSize = 15;
constexpr int kHeaderMarginLeft = 8;
constexpr int kHeaderMarginRight = 4;

QColor Header_Gradient()
{
    return QColor(231, 216, 216);
}

} // namespace

TCategoryPanel::TCategoryPanel(QWidget* parent, const QString& object_name)
    : QWidget(parent)
{
    setObjectName(object_name);
    // Fixed vertically, the panel takes its layout's height, header plus content, so hiding the
    // content shrinks it to the header.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName(object_name + QStringLiteral("_Header"));
    m_header->setFixedHeight(kHeaderHeight);
    m_header->setAttribute(Qt::WA_StyledBackground);
    // The selector names the header by its object name, so the gradient and bottom border do not
    // spread to the caption and arrow inside it.
    m_header->setStyleSheet(QStringLiteral("QWidget#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                           "stop:0 %2, stop:1 %3); border-bottom: 1px solid #c8c0c0; }")
                                .arg(m_header->objectName(), Look::Background().name(), Header_Gradient().name()));
    m_header->setCursor(Qt::PointingHandCursor);
    // The header itself gets its clicks through eventFilter below.
    m_header->installEventFilter(this);
    auto* header_row = new QHBoxLayout(m_header);
    header_row->setContentsMargins(kHeaderMarginLeft, 0, kHeaderMarginRight, 0);
    m_caption = Look::Make_Label(m_header, object_name + QStringLiteral("_Caption"), kCaptionFontSize, true);
    header_row->addWidget(m_caption);
    header_row->addStretch();
    m_chevron = new QToolButton(m_header);
    m_chevron->setObjectName(object_name + QStringLiteral("_Chevron"));
    m_chevron->setAutoRaise(true);
    m_chevron->setFocusPolicy(Qt::NoFocus);
    // The arrow points up while open and down while collapsed; Set_Collapsed keeps it in step.
    m_chevron->setArrowType(Qt::UpArrow);
    header_row->addWidget(m_chevron);
    connect(m_chevron, &QToolButton::clicked, this, [this] { Set_Collapsed(!Collapsed()); });
    column->addWidget(m_header);

    m_content = new QWidget(this);
    m_content->setObjectName(object_name + QStringLiteral("_Content"));
    column->addWidget(m_content);
}

QString TCategoryPanel::Caption() const
{
    return m_caption->text();
}

void TCategoryPanel::Set_Caption(const QString& caption)
{
    m_caption->setText(caption);
}

void TCategoryPanel::Set_Content_Height(int height)
{
    // The content widget has no layout here, so its height comes only from this call.
    m_content->setFixedHeight(height);
}

bool TCategoryPanel::Collapsed() const
{
    return m_content->isHidden();
}

void TCategoryPanel::Set_Collapsible(bool collapsible)
{
    m_collapsible = collapsible;
    m_chevron->setVisible(collapsible);
    m_header->setCursor(collapsible ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!collapsible) {
        // Turning collapsing off expands a collapsed panel, since Set_Collapsed cannot collapse it
        // afterwards.
        Set_Collapsed(false);
    }
}

void TCategoryPanel::Set_Collapsed(bool collapsed)
{
    // Asking to collapse a panel that is not collapsible shows its content instead.
    collapsed = collapsed && m_collapsible;
    m_content->setHidden(collapsed);
    m_chevron->setArrowType(collapsed ? Qt::DownArrow : Qt::UpArrow);
}

bool TCategoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Set_Collapsed(!Collapsed());
        // The event is consumed, so the header does not also handle this release.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// TFParGen
