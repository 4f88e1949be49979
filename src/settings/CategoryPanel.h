#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// A collapsible category panel: a header with the caption and a chevron at its right edge, and
// below it the panel's controls, placed at fixed positions inside Content().
class TCategoryPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 28;

    TCategoryPanel(QWidget* parent, const QString& object_name);

    QWidget* Content() const { return m_content; }
    QString Caption() const;
    void Set_Caption(const QString& caption);
    // Height of the controls' area; the whole panel is the header plus this while expanded.
    void Set_Content_Height(int height);
    bool Collapsed() const;
    void Set_Collapsed(bool collapsed);
    // A panel that must always be seen (the device type) has no chevron and ignores clicks.
    void Set_Collapsible(bool collapsible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_header = nullptr;
    QLabel* m_caption = nullptr;
    QToolButton* m_chevron = nullptr;
    QWidget* m_content = nullptr;
    bool m_collapsible = true;
};
