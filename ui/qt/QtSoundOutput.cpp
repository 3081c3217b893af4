/*
 * Plays an entry's sound through Qt Multimedia on the default output device. EntrySoundDevice is a
 * sequential read-only device that the QAudioSink pulls from; it reads through EntrySoundReader
 * and widens 24-bit integer samples to 32 bits on the way. QtSoundOutput checks the file, the
 * device and the format before it makes a sink, and keeps a reason when one of these or the sink's
 * start fails. When the sink goes idle with the device at its end, a queued call stops playback
 * and reports soundEnded.
 */
#include "ui/playback/SoundOutputs.h"

#include "ui/playback/EntrySoundReader.h"
#include "ui/seam/Seam.h"
#include "ui/text/FailureDetail.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <memory>

namespace echorift {
namespace {

/// An entry's sound as a device the audio sink pulls from, piece by piece.
class EntrySoundDevice final : public QIODevice {
public:
    explicit EntrySoundDevice(const EntrySound& sound)
        : m_reader(sound), m_widened(!sound.floatingPoint && sound.bitsPerSample == 24) {}

    /// The reader of the sound's file, to tell whether it opened.
    const EntrySoundReader& reader() const { return m_reader; }
    bool isSequential() const override { return true; }
    // What the reader has left plus whatever QIODevice still holds in its buffer.
    qint64 bytesAvailable() const override {
        return m_reader.remaining() + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 size) override {
        if (!m_widened) {
            const std::size_t got = m_reader.read(data, static_cast<std::size_t>(size));
            // -1 marks the end only when nothing came and nothing remains; 0 otherwise means no
            // data yet.
            return got == 0 && m_reader.remaining() <= 0 ? -1 : static_cast<qint64>(got);
        }
        // Qt plays no 24-bit samples: each becomes the top three bytes of a 32-bit one, read
        // into the tail of `data` and spread forwards over it.
        const auto samples = static_cast<std::size_t>(size) / 4;
        // For size 400: 100 samples, so the packed bytes start at data + 100 and take up to 300
        // bytes; the forward spread never writes over packed bytes not yet read.
        char* packed = data + samples;
        const std::size_t got = m_reader.read(packed, samples * 3);
        if (got == 0)
            return m_reader.remaining() <= 0 ? -1 : 0;
        for (std::size_t i = 0; i < got / 3; ++i) {
            // A zero low byte with the three sample bytes above it scales the value up to the
            // 32-bit range.
            data[4 * i] = 0;
            data[4 * i + 1] = packed[3 * i];
            data[4 * i + 2] = packed[3 * i + 1];
            data[4 * i + 3] = packed[3 * i + 2];
        }
        return static_cast<qint64>(got / 3 * 4);
    }
    // Nothing can be written to the device.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    EntrySoundReader m_reader;
    bool m_widened;
};

// Depths other than 8, 16, 24 or 32 leave the sample format unknown, so isValid fails in play and
// a 12-bit sound is refused there.
QAudioFormat audioFormatOf(const EntrySound& sound) {
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(sound.sampleRate));
    format.setChannelCount(sound.channels);
    if (sound.floatingPoint)
        format.setSampleFormat(QAudioFormat::Float);
    else if (sound.bitsPerSample == 8)
        format.setSampleFormat(QAudioFormat::UInt8);
    else if (sound.bitsPerSample == 16)
        format.setSampleFormat(QAudioFormat::Int16);
    else if (sound.bitsPerSample == 24 || sound.bitsPerSample == 32)
        format.setSampleFormat(QAudioFormat::Int32);
    return format;
}

/// Plays through Qt Multimedia on the default output device.
class QtSoundOutput final : public SoundOutput {
public:
    bool play(const EntrySound& sound) override {
        // Any sound still playing is stopped and released before the new one starts.
        stop();
        m_failureReason.clear();
        // The file first: one that cannot be opened plays on no device.
        auto source = std::make_unique<EntrySoundDevice>(sound);
        if (!source->reader().isOpen()) {
            m_failureReason = systemReason(source->reader().openError());
            return false;
        }
        const QAudioFormat format = audioFormatOf(sound);
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            m_failureReason = u"音声の出力装置がありません";
            return false;
        }
        if (!format.isValid() || !device.isFormatSupported(format)) {
            m_failureReason = device.description().toStdU16String() + u": この形式を受け付けません";
            return false;
        }
        // The device must be open for the sink to read from it.
        if (!source->open(QIODevice::ReadOnly))
            return false;
        // The sink is made only once every check has passed; the source is kept alongside it so it
        // lives as long as the sink reads.
        m_sink = std::make_unique<QAudioSink>(device, format);
        m_source = std::move(source);
        // The sink goes idle once the entry's last sample has played.
        QObject::connect(m_sink.get(), &QAudioSink::stateChanged, m_sink.get(),
                         [this, sink = m_sink.get()](QAudio::State state) {
                             // Idle alone can be a pause in data; only idle with the source at its
                             // end means the sound is over.
                             if (state == QAudio::IdleState && m_source && m_source->atEnd())
                                 QMetaObject::invokeMethod(
                                     sink, [this] { endOfSound(); }, Qt::QueuedConnection);
                         });
        m_sink->start(m_source.get());
        if (m_sink->error() == QAudio::NoError)
            return true;
        m_failureReason =
            device.description().toStdU16String() + u": " + errorName(m_sink->error());
        // Releases the sink and source that were just made.
        stop();
        return false;
    }

    std::u16string failureReason() const override { return m_failureReason; }

    void stop() override {
        if (m_sink)
            m_sink->stop();
        // Also fine when nothing plays: both resets accept null pointers.
        m_sink.reset();
        m_source.reset();
    }

private:
    void endOfSound() {
        stop();
        soundEnded();
    }

    // An underrun or no error gives empty text.
    static std::u16string errorName(QAudio::Error error) {
        switch (error) {
        case QAudio::OpenError:
            return u"出力装置を開けません";
        case QAudio::IOError:
            return u"出力装置に書き込めません";
        case QAudio::UnderrunError:
        case QAudio::NoError:
            break;
        case QAudio::FatalError:
            return u"出力装置が使えません";
        }
        return {};
    }

    std::unique_ptr<EntrySoundDevice> m_source;
    std::unique_ptr<QAudioSink> m_sink;
    std::u16string m_failureReason;
};

} // namespace

SoundOutput& soundOutput() {
    return Seam<SoundOutput, QtSoundOutput>::current();
}

void setSoundOutput(SoundOutput* replacement) {
    Seam<SoundOutput, QtSoundOutput>::replace(replacement);
}

} // namespace echorift
