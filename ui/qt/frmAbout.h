#pragma once

#include <QDialog>
#include <QImage>

#include <array>
#include <cstdint>

class QLabel;

namespace echorift {

/// The About window: name, version and the author's mail address over a gradient from black to
/// blue. Any click closes it; a click on the address first hands it to the mail program.
class frmAbout final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmAbout)
public:
    explicit frmAbout(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Form_Click();
    void Label1_Click(std::int16_t Index);
    void lblID_Click();

    QImage m_gradient;
    std::array<QLabel*, 4> m_Label1{}; ///< name, version, copyright, "mail to the author"
    QLabel* m_lblID = nullptr;         ///< the author's mail address: starts a mail
};

} // namespace echorift
