#include "main/envelope_parser.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tolmur {
namespace {

using json = nlohmann::json;

// Builds the document from parser events, as the library's own builder does, holding the bytes of
// args.png apart until the array ends (or turns out to hold something else).
class EnvelopeBuilder : public json::json_sax_t {
 public:
  json root;

  bool null() override { return put(nullptr); }
  bool boolean(bool v) override { return put(v); }
  bool number_integer(number_integer_t v) override { return put(v); }
  bool number_unsigned(number_unsigned_t v) override {
    if (in_bytes() && v <= 255) {
      bytes_.push_back(static_cast<std::uint8_t>(v));
      return true;
    }
    return put(v);
  }
  bool number_float(number_float_t v, const string_t&) override { return put(v); }
  bool string(string_t& v) override { return put(std::move(v)); }
  bool binary(binary_t& v) override { return put(json::binary(std::move(v))); }

  bool start_object(std::size_t) override {
    open(insert(json::object()));
    return true;
  }
  bool key(string_t& k) override {
    key_ = k;
    element_ = &(*stack_.back())[k];
    return true;
  }
  bool end_object() override { return close(); }

  bool start_array(std::size_t) override {
    const bool png = stack_.size() == 2 && !stack_.back()->is_array() && keys_[1] == "args" && key_ == "png";
    open(insert(json::array()));
    if (png) bytes_level_ = stack_.size();
    return true;
  }
  bool end_array() override {
    if (in_bytes()) {
      *stack_.back() = json::binary(std::move(bytes_));
      bytes_ = {};
      bytes_level_ = 0;
    }
    return close();
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // True while the open array is args.png and everything in it so far was a byte.
  bool in_bytes() const { return bytes_level_ != 0 && stack_.size() == bytes_level_; }

  template <class V>
  bool put(V&& v) {
    insert(json(std::forward<V>(v)));
    return true;
  }

  json* insert(json&& v) {
    if (in_bytes()) {
      // Something other than a byte in args.png: from here on it is an ordinary array.
      for (std::uint8_t b : bytes_) stack_.back()->push_back(b);
      bytes_ = {};
      bytes_level_ = 0;
    }
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    if (stack_.back()->is_array()) {
      stack_.back()->push_back(std::move(v));
      return &stack_.back()->back();
    }
    *element_ = std::move(v);
    return element_;
  }

  void open(json* container) {
    // The key each container was opened under, so args.png is told from any other "png".
    keys_.push_back(stack_.empty() || stack_.back()->is_array() ? std::string() : key_);
    stack_.push_back(container);
  }
  bool close() {
    stack_.pop_back();
    keys_.pop_back();
    return true;
  }

  std::vector<json*> stack_;
  std::vector<std::string> keys_;
  json* element_ = nullptr;
  std::string key_;
  std::vector<std::uint8_t> bytes_;
  std::size_t bytes_level_ = 0;
};

}  // namespace

std::optional<nlohmann::json> parse_envelope(std::string_view text) {
  if (text.size() > kMaxEnvelopeBytes) return std::nullopt;
  EnvelopeBuilder builder;
  if (!json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
  return std::move(builder.root);
}

}  // namespace tolmur
