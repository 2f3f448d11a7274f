/*
 * Pulls pictures one at a time out of a movie through FFmpeg's libraries. Opening finds the best
 * video stream and sets up its decoder; after that each call for a picture feeds packets until one
 * decodes, and converts it to RGBA on request. The contexts, the reused frame and packet, and the
 * end-of-stream flags live in one private struct that later calls share, so a successful open must
 * come before the first picture.
 */
#include "engine/video/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {
std::string avError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(code, buf, sizeof buf);
  return buf;
}
}  // namespace

struct MovieDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* sws = nullptr;
  int stream = -1;
  double timeBase = 0;
  double frameDuration = 1.0 / 25;
  bool draining = false;
  bool finished = false;
  std::vector<uint8_t> rgba;

  // Frees whatever exists, so an open that fails halfway can simply return and leave its partial
  // set-up to this.
  ~Impl() {
    if (sws) sws_freeContext(sws);
    if (packet) av_packet_free(&packet);
    if (frame) av_frame_free(&frame);
    if (codec) avcodec_free_context(&codec);
    if (format) avformat_close_input(&format);
  }
};

MovieDecoder::MovieDecoder() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
MovieDecoder::~MovieDecoder() = default;

int MovieDecoder::width() const { return impl_->codec ? impl_->codec->width : 0; }
int MovieDecoder::height() const { return impl_->codec ? impl_->codec->height : 0; }
double MovieDecoder::frameDuration() const { return impl_->frameDuration; }

bool MovieDecoder::open(const std::string& source, std::string& error) {
  Impl& m = *impl_;
  // Failures reach the game's log as one line of ours; the library keeps quiet.
  av_log_set_level(AV_LOG_QUIET);
  AVDictionary* options = nullptr;
  // A web address that stops answering gives up instead of hanging (microseconds).
  av_dict_set(&options, "rw_timeout", "15000000", 0);
  int rc = avformat_open_input(&m.format, source.c_str(), nullptr, &options);
  // The open leaves the options it did not use in the dictionary, which remains ours to free, on
  // failure too.
  av_dict_free(&options);
  if (rc < 0) {
    error = avError(rc);
    m.format = nullptr;
    return false;
  }
  if ((rc = avformat_find_stream_info(m.format, nullptr)) < 0) {
    error = avError(rc);
    return false;
  }
  const AVCodec* decoder = nullptr;
  m.stream = av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (m.stream < 0 || !decoder) {
    error = "no picture stream";
    return false;
  }
  AVStream* st = m.format->streams[m.stream];
  m.codec = avcodec_alloc_context3(decoder);
  if (!m.codec || avcodec_parameters_to_context(m.codec, st->codecpar) < 0) {
    error = "cannot set up the decoder";
    return false;
  }
  if ((rc = avcodec_open2(m.codec, decoder, nullptr)) < 0) {
    error = avError(rc);
    return false;
  }
  m.timeBase = av_q2d(st->time_base);
  AVRational rate = av_guess_frame_rate(m.format, st, nullptr);
  // The duration is the inverted rate: 30000/1001 pictures a second gives about 0.0334 s. An
  // unknown rate keeps 1/25.
  if (rate.num > 0 && rate.den > 0) m.frameDuration = av_q2d(av_inv_q(rate));
  m.frame = av_frame_alloc();
  m.packet = av_packet_alloc();
  if (!m.frame || !m.packet) {
    error = "out of memory";
    return false;
  }
  return true;
}

bool MovieDecoder::next(VideoFrame& out, bool convert) {
  Impl& m = *impl_;
  if (!m.codec || m.finished) return false;
  // Asks for a picture before feeding input, since one packet may yield several pictures or none.
  for (;;) {
    int rc = avcodec_receive_frame(m.codec, m.frame);
    if (rc == 0) break;
    if (rc == AVERROR_EOF || (rc != AVERROR(EAGAIN))) {
      m.finished = true;
      return false;
    }
    if (m.draining) {
      m.finished = true;
      return false;
    }
    // The decoder wants more input.
    for (;;) {
      rc = av_read_frame(m.format, m.packet);
      if (rc < 0) {
        m.draining = true;
        // A null packet starts draining: the decoder hands out the pictures it still holds back,
        // then reports the end.
        avcodec_send_packet(m.codec, nullptr);
        break;
      }
      bool ours = m.packet->stream_index == m.stream;
      if (ours) avcodec_send_packet(m.codec, m.packet);
      av_packet_unref(m.packet);
      if (ours) break;
    }
  }
  int64_t ts = m.frame->best_effort_timestamp;
  // Stream ticks become seconds: 180000 ticks at a time base of 1/90000 give 2.0.
  out.time = ts == AV_NOPTS_VALUE ? 0.0 : ts * m.timeBase;
  out.width = m.frame->width;
  out.height = m.frame->height;
  out.rgba = nullptr;
  out.stride = 0;
  if (convert) {
    // The scaler is reused until the picture's size or pixel format changes.
    m.sws = sws_getCachedContext(m.sws, m.frame->width, m.frame->height, static_cast<AVPixelFormat>(m.frame->format),
                                 m.frame->width, m.frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr,
                                 nullptr);
    if (m.sws) {
      int stride = m.frame->width * 4;
      m.rgba.resize(static_cast<size_t>(stride) * m.frame->height);
      uint8_t* dst[4] = {m.rgba.data(), nullptr, nullptr, nullptr};
      int dstStride[4] = {stride, 0, 0, 0};
      sws_scale(m.sws, m.frame->data, m.frame->linesize, 0, m.frame->height, dst, dstStride);
      // Points into the decoder's own buffer, which the next converted picture overwrites.
      out.rgba = m.rgba.data();
      out.stride = stride;
    }
  }
  av_frame_unref(m.frame);
  return true;
}

}  // namespace engine
