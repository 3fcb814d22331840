// Mounted file systems, removable disks and optical media read from fixture
// /proc and /sys trees the tests write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/drives.h"
#include "tests/support/test_media.h"

namespace {

namespace fs = std::filesystem;
namespace files = vyx::platform::files;

// Creates missing parent folders first, since ofstream does not. Opening also truncates, so a
// second call on the same path replaces the old text.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Three of the seven lines count. Dropped are the garbage, the empty line, the one with nothing
// after its dash and the one with a relative mount point. The kept lines have one, two and no
// optional fields before the dash, so type and source have to be found from the dash and not by a
// fixed column.
TEST(Drives, MountInfoLinesWithEscapesAndOddLines) {
    const std::string text =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 8:17 / /media/u/MY\\040STICK rw,nosuid shared:5 master:2 - vfat /dev/sdb1 rw\n"
        "garbage\n"
        "41 22 0:5 / /dev rw - \n"
        "42 22 0:6 / relative rw - tmpfs none rw\n"
        "\n"
        "43 22 11:0 / /media/u/DISC ro - iso9660 /dev/sr0 ro";
    const auto m = files::ParseMountInfo(text);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].MountPoint, "/");
    // Mountinfo writes a blank as the octal escape \040, which has to be decoded before the path
    // can be used.
    EXPECT_EQ(m[1].MountPoint, "/media/u/MY STICK");
    EXPECT_EQ(m[1].Device, "8:17");
    EXPECT_EQ(m[1].Type, "vfat");
    EXPECT_EQ(m[1].Source, "/dev/sdb1");
    EXPECT_EQ(m[2].Type, "iso9660");
    EXPECT_TRUE(files::ParseMountInfo("").empty());
    EXPECT_EQ(files::ParseMountInfo("1 2 3:4 / /a\\04 rw - x y").at(0).MountPoint, "/a\\04") << "a cut escape stays";
}

class SysTree : public ::testing::Test {
protected:
    // Has to stay the first member: sys and mountinfo are initialised from it, in order of
    // declaration.
    vyx::testing::TempDir dir;
    fs::path sys = fs::path(dir.path()) / "sys";
    std::string mountinfo = dir.file("mountinfo");

    // A disk with one partition; the /sys/dev/block links point into devices/.
    void Disk(const std::string& disk, const std::string& major, bool removable, const std::string& via = "pci0") {
        const fs::path d = sys / "devices" / via / "block" / disk;
        // Only the disk's folder gets this file, so a lookup that starts at a partition has to
        // climb to the parent to find it.
        Write(d / "removable", removable ? "1\n" : "0\n");
        fs::create_directories(d / (disk + "1"));
        fs::create_directories(sys / "dev" / "block");
        fs::create_directory_symlink(d, sys / "dev" / "block" / (major + ":0"));
        fs::create_directory_symlink(d / (disk + "1"), sys / "dev" / "block" / (major + ":1"));
    }
};

TEST_F(SysTree, TheFirstRemovableFileSystemElseTheFallback) {
    Disk("sda", "8", false);
    Disk("sdb", "9", true);
    // The flag says not removable, so only the usb1 part of the device path can mark this disk as
    // removable.
    Disk("sdc", "10", false, "pci0/usb1/1-1");
    Write(mountinfo,
          "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
          "23 22 10:1 / /media/u/usbdisk rw - ext4 /dev/sdc1 rw\n"
          "24 22 9:1 / /media/u/card rw - vfat /dev/sdb1 rw\n");
    EXPECT_FALSE(files::IsRemovableDevice(sys.string(), "8:1"));
    EXPECT_TRUE(files::IsRemovableDevice(sys.string(), "9:1")) << "a partition of a removable disk";
    EXPECT_TRUE(files::IsRemovableDevice(sys.string(), "9:0"));
    EXPECT_TRUE(files::IsRemovableDevice(sys.string(), "10:1")) << "below a USB controller";
    EXPECT_FALSE(files::IsRemovableDevice(sys.string(), "99:9"));
    // The root file system comes first but sits on a fixed disk. The USB disk and the card both
    // qualify, and the USB disk wins because its line comes earlier.
    EXPECT_EQ(files::FindTransferDrive(mountinfo, sys.string(), "/home/u"), "/media/u/usbdisk");

    Write(mountinfo, "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    EXPECT_EQ(files::FindTransferDrive(mountinfo, sys.string(), "/home/u"), "/home/u");
    EXPECT_EQ(files::FindTransferDrive(dir.file("missing"), sys.string(), ""), "");
}

TEST_F(SysTree, OpticalDrivesAndTheirLabels) {
    for (const char* n : {"sr1", "sr0", "sda", "srx"}) fs::create_directories(sys / "class" / "block" / n);
    // The folders were made as sr1 before sr0, so this also checks the sorting. "srx" drops out
    // for want of a number.
    EXPECT_EQ(files::OpticalDrives(sys.string(), "/dev"), (std::vector<std::string>{"/dev/sr0", "/dev/sr1"}));
    EXPECT_TRUE(files::OpticalDrives(dir.file("none"), "/dev").empty());

    auto image = [&](const std::string& name, const std::string& label, bool descriptor = true) {
        // An ISO 9660 image keeps its first volume descriptor in sector 16, at byte 16 * 2048 =
        // 32768. Seventeen sectors are therefore the shortest image that holds it whole.
        std::string bytes(17 * 2048, '\0');
        if (descriptor) {
            // Type 1 marks the primary descriptor, "CD001" follows it, and the volume label takes
            // 32 bytes from offset 40, padded with blanks.
            bytes[16 * 2048] = 1;
            bytes.replace(16 * 2048 + 1, 5, "CD001");
            std::string field = label;
            field.resize(32, ' ');
            bytes.replace(16 * 2048 + 40, 32, field);
        }
        Write(dir.file(name), bytes);
        return dir.file(name);
    };
    EXPECT_EQ(files::ReadIsoVolumeLabel(image("a.iso", "HOLIDAY_2024")), "HOLIDAY_2024");
    EXPECT_EQ(files::ReadIsoVolumeLabel(image("b.iso", "")), "") << "a label of blanks";
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(files::ReadIsoVolumeLabel(image("c.iso", "AB\xC3\xA9" "C")), "ABC") << "non-ASCII bytes dropped";
    // Long enough but without a descriptor, so the contents and not the length make this one fail.
    EXPECT_EQ(files::ReadIsoVolumeLabel(image("d.iso", "X", false)), std::nullopt);
    Write(dir.file("short.iso"), "tiny");
    EXPECT_EQ(files::ReadIsoVolumeLabel(dir.file("short.iso")), std::nullopt) << "no medium or too short";
    EXPECT_EQ(files::ReadIsoVolumeLabel(dir.file("absent")), std::nullopt);
}

}  // namespace
