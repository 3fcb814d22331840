// 3,000 tasks added to a list and painted, against GTK's GtkTreeView doing
// the same work in the same process. Both show a 600 x 640 viewport of rows
// 64 high (ten visible): a 48 x 36 thumbnail, the file name, a comment line
// and the tag "音频: 自动".
//
// Per add (the intake's way, every AddItem repaints): the list with Refresh
// on, against "append a row, let GTK lay it out, draw" 3,000 times; reported
// are the milliseconds per row on each side and their ratio (target: list /
// GTK at most 1.0). Batch: Refresh off, 3,000 AddItem, Refresh on (one
// paint), against filling a detached store, attaching it and drawing once;
// reported are both totals and their ratio (the list's total should stay at
// or under 100 ms). Three rounds alternating the two sides; medians.
//
// GTK needs a display: run under `xvfb-run -a`.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/list/ctl_listbox.h"
#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace {

namespace draw = vyx::platform::draw;
namespace ui = vyx::platform::ui;
using vyx::controls::ctlListbox;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 3000, kWidth = 600, kHeight = 640, kRowHeight = 64;
const char* const kComment = "MP4, 12.5 MB, folder";
const char* const kTag = "音频: 自动";

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::string FileName(int i) { return "视频文件 " + std::to_string(i) + ".mp4"; }

// ---- the list on the headless host

class ListSide {
public:
    ListSide() {
        form_.Create("bench", 0, 0, kWidth + 40, kHeight + 40);
        form_.SetScaleMode(ui::ScaleMode::Pixels);
        form_.Show();
        list_.Ambient().UserMode = true;
        list_.Create(form_.hWnd(), &form_, "ctlListbox1", 0, 0, kWidth, kHeight);
        list_.Load({});
        list_.SetRefresh(false);
        list_.SetStyle(1);
        list_.SetItemHeight(kRowHeight);
        list_.SetTitleStyle(1);
        list_.SetShowEffect(false);
        auto dib = draw::Dib::Create(48, -36);
        draw::DeviceContext dc(dib);
        dc.FillRect({0, 0, 48, 36}, draw::Brush::Solid(0xC08000));
        list_.SetPictureVideo(draw::Picture::FromDib(dib));
        list_.SetRefresh(true);
    }
    // Seconds for kRows AddItem calls, each painting (batch: one paint at the end).
    double Fill(bool batch) {
        list_.SetRefresh(false);
        list_.Clear();
        list_.SetRefresh(!batch);
        const auto t0 = Clock::now();
        for (int i = 0; i < kRows; ++i)
            list_.AddItem({.ListKey = "k" + std::to_string(i), .Text = FileName(i), .TextComment = kComment,
                           .ShowTextComment = true, .SelectThumbPictureType = 1, .Tag2Text = kTag});
        if (batch) list_.SetRefresh(true);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(list_.BackBuffer());
        return Seconds(t0, t1);
    }

private:
    ui::HeadlessHost host_;
    ui::WindowSystem sys_{host_};
    ui::Form form_;
    ctlListbox list_;
};

// ---- GtkTreeView in an offscreen window, drawn into a Cairo image surface

class GtkSide {
public:
    GtkSide() {
        pixbuf_ = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 48, 36);
        gdk_pixbuf_fill(pixbuf_, 0x0080C0FF);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        window_ = gtk_offscreen_window_new();
        gtk_window_set_default_size(GTK_WINDOW(window_), kWidth, kHeight);
        scroller_ = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_widget_set_size_request(scroller_, kWidth, kHeight);
        view_ = gtk_tree_view_new();
        gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view_), FALSE);
        AddColumn(gtk_cell_renderer_pixbuf_new(), "pixbuf", 0, 64);
        AddColumn(gtk_cell_renderer_text_new(), "text", 1, 300);
        AddColumn(gtk_cell_renderer_text_new(), "text", 2, 150);
        AddColumn(gtk_cell_renderer_text_new(), "text", 3, 86);
        gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(view_), TRUE);
        gtk_container_add(GTK_CONTAINER(scroller_), view_);
        gtk_container_add(GTK_CONTAINER(window_), scroller_);
        gtk_widget_show_all(window_);
        Pump();
    }
    ~GtkSide() {
        gtk_widget_destroy(window_);
        cairo_surface_destroy(surface_);
        g_object_unref(pixbuf_);
        Pump();
    }
    double Fill(bool batch) {
        gtk_tree_view_set_model(GTK_TREE_VIEW(view_), nullptr);
        GtkListStore* store = gtk_list_store_new(4, GDK_TYPE_PIXBUF, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
        if (!batch) gtk_tree_view_set_model(GTK_TREE_VIEW(view_), GTK_TREE_MODEL(store));
        Pump();
        const auto t0 = Clock::now();
        for (int i = 0; i < kRows; ++i) {
            GtkTreeIter it;
            const std::string name = FileName(i);
            gtk_list_store_insert_with_values(store, &it, -1, 0, pixbuf_, 1, name.c_str(), 2, kComment, 3, kTag, -1);
            if (!batch) Draw();
        }
        if (batch) {
            gtk_tree_view_set_model(GTK_TREE_VIEW(view_), GTK_TREE_MODEL(store));
            Draw();
        }
        const auto t1 = Clock::now();
        g_object_unref(store);
        return Seconds(t0, t1);
    }

private:
    void AddColumn(GtkCellRenderer* r, const char* attribute, int index, int width) {
        gtk_cell_renderer_set_fixed_size(r, -1, kRowHeight);
        GtkTreeViewColumn* c = gtk_tree_view_column_new_with_attributes("", r, attribute, index, nullptr);
        gtk_tree_view_column_set_sizing(c, GTK_TREE_VIEW_COLUMN_FIXED);
        gtk_tree_view_column_set_fixed_width(c, width);
        gtk_tree_view_append_column(GTK_TREE_VIEW(view_), c);
    }
    static void Pump() {
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    }
    // Lay out what changed, then draw the window into the image.
    void Draw() {
        Pump();
        GtkRequisition natural;
        gtk_widget_get_preferred_size(window_, nullptr, &natural);
        GtkAllocation all{0, 0, kWidth, kHeight};
        gtk_widget_size_allocate(window_, &all);
        cairo_t* cr = cairo_create(surface_);
        gtk_widget_draw(window_, cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface_));
    }

    GdkPixbuf* pixbuf_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    GtkWidget* window_ = nullptr;
    GtkWidget* scroller_ = nullptr;
    GtkWidget* view_ = nullptr;
};

void Compare(benchmark::State& state, bool batch) {
    if (!gtk_init_check(nullptr, nullptr)) {
        state.SkipWithError("GTK needs a display: run under xvfb-run -a");
        return;
    }
    ListSide ours;
    GtkSide theirs;
    for (auto _ : state) {
        std::vector<double> vyx, gtk, ratios;
        for (int round = 0; round < 3; ++round) {
            const double a = ours.Fill(batch);
            const double b = theirs.Fill(batch);
            vyx.push_back(a);
            gtk.push_back(b);
            if (b > 0) ratios.push_back(a / b);
        }
        const double scale = batch ? 1000.0 : 1000.0 / kRows;
        state.counters[batch ? "list_total_ms" : "list_ms_per_row"] = Median(vyx) * scale;
        state.counters[batch ? "gtk_total_ms" : "gtk_ms_per_row"] = Median(gtk) * scale;
        state.counters["median_ratio_list_over_gtk"] = Median(ratios);
        std::printf("%s: list %.3f ms%s, GtkTreeView %.3f ms%s, ratio %.2f\n", batch ? "batch" : "per add",
                    Median(vyx) * scale, batch ? "" : " per row", Median(gtk) * scale, batch ? "" : " per row",
                    Median(ratios));
    }
}

void BM_PerAdd(benchmark::State& s) { Compare(s, false); }
void BM_Batch(benchmark::State& s) { Compare(s, true); }
BENCHMARK(BM_PerAdd)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Batch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
