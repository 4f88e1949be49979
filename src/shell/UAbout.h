#pragma once

#include <QDialog>

class QLabel;
class TClickLabel;
class TLbButton;
class TText_Table;

// Which product and version this is, with a link to the maker's home page. Its captions come
// from the text table at every showing; the product's names and codes stay as they are.
class TFAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFAbout(const TText_Table& texts, QWidget* parent = nullptr);

    // The captions in the language of the text table; also done at every showing.
    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Label4Click();

    TClickLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label12 = nullptr;
    TClickLabel* Label4 = nullptr;
    TLbButton* LbButton1 = nullptr;

    void FormShow();

    const TText_Table& m_texts;
};
