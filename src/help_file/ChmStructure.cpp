#include "help_file/ChmStructure.h"

#include "help_file/ChmBytes.h"
#include "help_file/ChmCompression.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace helpfile::chm {
namespace {

// chmlib reads this much of the file header, whatever its version.
constexpr std::uint64_t fileHeaderRead = 0x60;
constexpr std::uint32_t directoryHeaderLength = 0x54;
constexpr std::uint32_t listingHeaderLength = 0x14; // a page of the listing, "PMGL"
constexpr std::uint32_t indexHeaderLength = 0x08;   // a page of the index, "PMGI"
// chmlib allocates a page for every lookup and listing, and reads a page header from it whatever
// its length; help compilers write pages of 4 or 8 KiB.
constexpr std::uint32_t smallestPage = 0x40;
constexpr std::uint32_t largestPage = 0x10000;
// chmlib copies a name into a buffer of this many bytes and a terminating zero.
constexpr std::uint64_t longestName = 512;

// The objects chmlib looks up while it opens a file, to read the compressed section.
constexpr std::string_view resetTableName =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
    "InstanceData/ResetTable";
constexpr std::string_view contentName = "::DataSpace/Storage/MSCompressed/Content";
constexpr std::string_view controlDataName = "::DataSpace/Storage/MSCompressed/ControlData";

bool startsWith(Bytes bytes, std::string_view signature)
{
    return bytes.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), bytes.begin());
}

// Names compare as chmlib compares them, ignoring the case of ASCII letters.
int compareIgnoringCase(std::string_view left, std::string_view right)
{
    const auto lower = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : int(byte);
    };
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
        if (lower(left[i]) != lower(right[i]))
            return lower(left[i]) - lower(right[i]);
    }
    return left.size() == right.size() ? 0 : left.size() < right.size() ? -1 : 1;
}

struct Layout
{
    Bytes file;
    std::uint64_t dataAt = 0; // where the objects stored as they are start
    std::uint64_t pagesAt = 0;
    std::uint32_t pageLength = 0;
    std::uint32_t pageCount = 0;
    std::int32_t firstListingPage = 0;
    std::int32_t rootPage = 0; // where every lookup starts
};

std::optional<Layout> readHeaders(Bytes file)
{
    if (file.size() < fileHeaderRead || !startsWith(file, "ITSF"))
        return std::nullopt;
    const auto version = *numberAt<std::int32_t>(file, 0x04);
    const auto headerLength = *numberAt<std::int32_t>(file, 0x08);
    if (!(version == 2 && headerLength >= 0x58) && !(version == 3 && headerLength >= 0x60))
        return std::nullopt;

    // The first header section records the length of the whole file: a file that was cut short
    // is refused here, not on the first object whose data is missing.
    const auto section =
        bytesAt(file, *numberAt<std::uint64_t>(file, 0x38), *numberAt<std::uint64_t>(file, 0x40));
    if (!section || section->size() < 16 || *numberAt<std::uint64_t>(*section, 8) > file.size())
        return std::nullopt;

    const std::uint64_t directoryAt = *numberAt<std::uint64_t>(file, 0x48);
    const auto directory = bytesAt(file, directoryAt, *numberAt<std::uint64_t>(file, 0x50));
    if (!directory || directory->size() < directoryHeaderLength)
        return std::nullopt;
    Layout layout;
    layout.file = file;
    layout.dataAt =
        version == 3 ? *numberAt<std::uint64_t>(file, 0x58) : directoryAt + directory->size();
    if (layout.dataAt > file.size())
        return std::nullopt;

    if (!startsWith(*directory, "ITSP") || *numberAt<std::int32_t>(*directory, 0x04) != 1 ||
        *numberAt<std::int32_t>(*directory, 0x08) != std::int32_t(directoryHeaderLength))
        return std::nullopt;
    layout.pageLength = *numberAt<std::uint32_t>(*directory, 0x10);
    if (layout.pageLength < smallestPage || layout.pageLength > largestPage)
        return std::nullopt;
    // The pages follow the directory header and fill the rest of the directory.
    layout.pagesAt = directoryAt + directoryHeaderLength;
    layout.pageCount =
        std::uint32_t((directory->size() - directoryHeaderLength) / layout.pageLength);
    layout.firstListingPage = *numberAt<std::int32_t>(*directory, 0x20);
    layout.rootPage = *numberAt<std::int32_t>(*directory, 0x1C);
    // A file without index pages has its listing page as the root, as chmlib takes it.
    if (layout.rootPage <= -1)
        layout.rootPage = layout.firstListingPage;
    const auto isPage = [&layout](std::int32_t page) {
        return page >= 0 && std::uint32_t(page) < layout.pageCount;
    };
    if (!isPage(layout.firstListingPage) || !isPage(layout.rootPage))
        return std::nullopt;
    return layout;
}

// A page of the listing (its objects and the next page, -1 for none) or of the index (for each
// entry, the first name it covers and the page below it).
struct Page
{
    bool listing = false;
    std::vector<Object> objects;
    std::int32_t next = -1;
    std::vector<std::pair<std::string, std::uint32_t>> children;
};

// A name: its length, then its bytes. chmlib copies it into a buffer of fixed size, and takes
// it as a zero-terminated text (an empty name makes it read in front of that buffer).
std::optional<std::string> readName(Cursor& entries)
{
    const auto length = entries.variableNumber();
    if (!length || *length == 0 || *length > longestName)
        return std::nullopt;
    const auto bytes = entries.take(*length);
    if (!bytes || std::find(bytes->begin(), bytes->end(), 0) != bytes->end())
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// The entries of a page lie between its header and the free space at its end; chmlib reads
// them while they start before the free space, so each must also end there.
std::optional<Page> readPage(Bytes page, std::uint32_t pageCount)
{
    const bool listing = startsWith(page, "PMGL");
    if (!listing && !startsWith(page, "PMGI"))
        return std::nullopt;
    const std::uint32_t headerLength = listing ? listingHeaderLength : indexHeaderLength;
    const std::uint32_t freeSpace = *numberAt<std::uint32_t>(page, 0x04);
    if (freeSpace > page.size() - headerLength)
        return std::nullopt;
    Cursor entries(page.first(page.size() - freeSpace), headerLength);

    Page result;
    result.listing = listing;
    if (listing) {
        result.next = *numberAt<std::int32_t>(page, 0x10);
        if (result.next < -1 || (result.next >= 0 && std::uint32_t(result.next) >= pageCount))
            return std::nullopt;
    }
    while (!entries.atEnd()) {
        auto name = readName(entries);
        if (!name)
            return std::nullopt;
        if (listing) {
            const auto space = entries.variableNumber();
            const auto start = entries.variableNumber();
            const auto length = entries.variableNumber();
            if (!space || !start || !length || *space > 1)
                return std::nullopt;
            result.objects.push_back({std::move(*name), std::uint32_t(*space), *start, *length});
        } else {
            const auto child = entries.variableNumber();
            if (!child || *child >= pageCount)
                return std::nullopt;
            result.children.emplace_back(std::move(*name), std::uint32_t(*child));
        }
    }
    return result;
}

class Directory
{
public:
    explicit Directory(const Layout& layout) : m_layout(layout) {}

    // A page as read once; nullptr when it is damaged.
    const Page* page(std::uint32_t number)
    {
        auto found = m_pages.find(number);
        if (found == m_pages.end()) {
            const Bytes bytes = m_layout.file.subspan(m_layout.pagesAt + std::uint64_t(number) *
                                                                             m_layout.pageLength,
                                                      m_layout.pageLength);
            found = m_pages.emplace(number, readPage(bytes, m_layout.pageCount)).first;
        }
        return found->second ? &*found->second : nullptr;
    }

    // The objects of the listing pages, from the first one along the chain of next pages; chmlib
    // follows that chain until a page has no next one.
    std::optional<std::vector<Object>> listing()
    {
        std::vector<Object> objects;
        std::vector<bool> seen(m_layout.pageCount);
        for (std::int32_t number = m_layout.firstListingPage; number != -1;) {
            const Page* current = page(std::uint32_t(number));
            if (seen[std::size_t(number)] || !current || !current->listing)
                return std::nullopt;
            seen[std::size_t(number)] = true;
            objects.insert(objects.end(), current->objects.begin(), current->objects.end());
            number = current->next;
        }
        return objects;
    }

    // Whether every page the index reaches from the root is sound and no path through it leads
    // back into itself: chmlib follows the index down until it reaches a listing page.
    bool indexEnds()
    {
        enum class Visit : unsigned char { Open, Done };
        std::unordered_map<std::uint32_t, Visit> visits;
        std::vector<std::pair<std::uint32_t, std::size_t>> path{{m_layout.rootPage, 0}};
        visits.emplace(m_layout.rootPage, Visit::Open);
        while (!path.empty()) {
            const auto [number, nextChild] = path.back();
            const Page* current = page(number);
            if (!current)
                return false;
            if (current->listing || nextChild == current->children.size()) {
                visits[number] = Visit::Done;
                path.pop_back();
                continue;
            }
            ++path.back().second;
            const std::uint32_t child = current->children[nextChild].second;
            const auto [visit, unseen] = visits.emplace(child, Visit::Open);
            if (unseen)
                path.emplace_back(child, 0);
            else if (visit->second == Visit::Open)
                return false;
        }
        return true;
    }

    // The object chmlib finds for a path: down the index by the last entry whose first name does
    // not sort after the path, then the first object of that listing page with the path's name.
    const Object* lookUp(std::string_view path)
    {
        std::int32_t number = m_layout.rootPage;
        // The index was found to end; the count only guards this loop on its own.
        for (std::uint32_t step = 0; number != -1 && step <= m_layout.pageCount; ++step) {
            const Page* current = page(std::uint32_t(number));
            if (!current)
                return nullptr;
            if (current->listing) {
                const auto found = std::find_if(
                    current->objects.begin(), current->objects.end(), [path](const Object& object) {
                        return compareIgnoringCase(object.path, path) == 0;
                    });
                return found == current->objects.end() ? nullptr : &*found;
            }
            number = -1;
            for (const auto& [firstName, child] : current->children) {
                if (compareIgnoringCase(firstName, path) > 0)
                    break;
                number = std::int32_t(child);
            }
        }
        return nullptr;
    }

    // Every object of every page read so far, the listing's and those only the index reaches.
    template <typename Check> bool allObjects(Check check) const
    {
        for (const auto& [number, read] : m_pages) {
            if (!read)
                return false;
            for (const Object& object : read->objects) {
                if (!check(object))
                    return false;
            }
        }
        return true;
    }

    const Layout& layout() const { return m_layout; }

private:
    Layout m_layout;
    std::unordered_map<std::uint32_t, std::optional<Page>> m_pages;
};

bool fitsIn(const Object& object, std::uint64_t sectionLength)
{
    return object.length <= sectionLength && object.start <= sectionLength - object.length;
}

// The length of the compressed section as chmlib will use it; 0 when the file has none, which
// chmlib then does not read (and compressed objects cannot be read either); nothing when its
// description is damaged.
std::optional<std::uint64_t> compressedSection(Directory& directory)
{
    const Object* resetTable = directory.lookUp(resetTableName);
    const Object* content = directory.lookUp(contentName);
    const Object* controlData = directory.lookUp(controlDataName);
    if (!resetTable || !content || !controlData || resetTable->space != 0 || content->space != 0 ||
        controlData->space != 0)
        return 0;
    const Layout& layout = directory.layout();
    const auto objectBytes = [&layout](const Object* object) {
        return bytesAt(layout.file, layout.dataAt + object->start, object->length);
    };
    const auto table = objectBytes(resetTable);
    const auto control = objectBytes(controlData);
    if (!table || !control)
        return std::nullopt;
    return compressedSectionLength(*control, *table, content->length);
}

} // namespace

std::optional<std::vector<Object>> checkedObjects(std::span<const std::uint8_t> file)
{
    const auto layout = readHeaders(file);
    if (!layout)
        return std::nullopt;
    Directory directory(*layout);
    auto objects = directory.listing();
    if (!objects || !directory.indexEnds())
        return std::nullopt;
    const auto compressedLength = compressedSection(directory);
    if (!compressedLength)
        return std::nullopt;
    const std::uint64_t storedLength = file.size() - layout->dataAt;
    const bool inside = directory.allObjects([&](const Object& object) {
        return object.space == 0 ? fitsIn(object, storedLength) : fitsIn(object, *compressedLength);
    });
    if (!inside)
        return std::nullopt;
    return objects;
}

} // namespace helpfile::chm
