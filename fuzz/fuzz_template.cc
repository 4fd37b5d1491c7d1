// Expands arbitrary templates with arbitrary values and widths. The first
// bytes choose the values, the rest is the template. Checks that every item
// takes exactly its width and that a directive with no value takes none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output/directives.h"
#include "output/template_expansion.h"

namespace {

// take<T> copies up to sizeof(T) bytes into a zero-initialised T and advances past them. When
// input runs short, the missing bytes stay zero. For example, with two bytes left, take<float>
// fills two bytes and leaves size at 0.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  template <typename T>
  T take() {
    T value{};
    std::size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rating;
  Bytes in{data, size};
  LaterRecord now;
  now.column1 = in.take<float>();
  now.column2 = in.take<float>();
  now.column5 = in.take<float>();
  now.column6 = in.take<float>();
  now.column7 = in.take<std::int32_t>();
  EarlierRecord before;
  before.column5 = in.take<float>();
  before.column6 = in.take<float>();
  before.columnSum = in.take<float>();
  before.column7 = in.take<std::int32_t>();
  PlayerComparison line;
  line.departed = in.take<std::uint8_t>() & 1;
  // A departed player has no new record, only the old one.
  line.newRecord = line.departed ? nullptr : &now;
  line.oldRecord = &before;
  line.newPlace = in.take<std::int32_t>();
  line.oldPlace = in.take<std::int32_t>();
  // The name only peeks at the next eight bytes and does not consume them. The same bytes are read
  // again below as widths and template.
  std::string name(reinterpret_cast<const char*>(in.data), in.size < 8 ? in.size : 8);
  line.name = name;
  ColumnWidths widths;
  // The modulos keep the widths small: names under 40, the other two under 12.
  widths.nameWidth = in.take<std::uint8_t>() % 40;
  widths.placeWidth = in.take<std::uint8_t>() % 12;
  widths.column5Width = in.take<std::uint8_t>() % 12;
  LineTemplate lineTemplate(reinterpret_cast<const char*>(in.data), in.size);

  std::vector<TemplateItem> items = parseTemplate(lineTemplate);
  // The buffer gets exactly the room lineRoom reports. The check below also requires the expanded
  // length to fit in it.
  std::string text(lineRoom(items, widths), '\0');
  std::size_t length = expandTemplate(items, line, widths, text.data());
  // A literal counts its own size. A directive counts the width its member pointer selects from
  // widths, and only when directiveValue yields a value.
  std::size_t expected = 0;
  for (const TemplateItem& item : items) {
    if (!item.directive) {
      expected += item.literal.size();
    } else if (directiveValue(*item.directive, line).kind != DirectiveValue::none) {
      expected += static_cast<std::size_t>(widths.*item.directive->width);
    }
  }
  if (length != expected || length > text.size()) std::abort();
  return 0;
}
