#pragma once

#include "feedback/report_settings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace lanmo::feedback {

// The problem-report dialog: free text and at most one picture, sent as an
// HTML mail through the makers' account. A report that cannot be sent stays
// in the dialog with its picture, so the user can try again or cancel.
class TFormBugreport : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 524;
    static constexpr int kClientHeight = 363;
    static constexpr int kButtonBarHeight = 36;

    // Reads the mail account from the settings file.
    explicit TFormBugreport(QWidget* parent = nullptr);
    TFormBugreport(std::optional<ReportSettings> settings, QWidget* parent);
    // A send still under way is given up.
    ~TFormBugreport() override;

    // Runs the picture file dialog; returns the chosen path or empty when the
    // user cancels. Replaceable so that tests need no file dialog.
    using PictureChooser = std::function<QString(QWidget* parent)>;
    void setPictureChooser(PictureChooser chooser) { choosePicture_ = std::move(chooser); }

    const QString& pic() const { return pic_; }
    bool sending() const { return sending_; }

    QPlainTextEdit* Memo;
    QDialogButtonBox* RzDialogButtonsBugreport;
    QPushButton* ButtonOk;     // "提交"
    QPushButton* ButtonCancel; // "取消"
    QPushButton* ButtonHelp;   // "附图片"
    QLabel* LabelStatus;       // what went wrong, if anything

    void RzDialogButtonsBugreportClickHelp();
    void RzDialogButtonsBugreportClickOk();

signals:
    // After a send attempt has ended; empty error on success.
    void reportFinished(const QString& error);

private:
    void SendFinished(const QString& error);
    void SetSending(bool sending);

    std::optional<ReportSettings> settings_;
    PictureChooser choosePicture_;
    QString pic_;
    bool sending_ = false;
    // Shared with the sending worker: set when the dialog goes, so that the
    // transfer ends rather than hold the process at exit, where the global
    // pool waits for its tasks.
    std::shared_ptr<std::atomic<bool>> givenUp_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace lanmo::feedback
