/* The yardstick for the shell's start-up: a bare WebKitGTK window that loads a blank page from a
 * custom scheme, with no bridge, no embedded files and no handlers. Built by ./run at run time.
 * Like the shell, it accepts --automation so the benchmark measures both the same way. */
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

static WebKitWebView *view;

static void serve(WebKitURISchemeRequest *request, gpointer data) {
  (void)data;
  static const char page[] = "<!doctype html><html><head><title>bare</title></head><body>bare</body></html>";
  GInputStream *stream = g_memory_input_stream_new_from_data(page, sizeof page - 1, NULL);
  webkit_uri_scheme_request_finish(request, stream, sizeof page - 1, "text/html");
  g_object_unref(stream);
}

static WebKitWebView *create_web_view(WebKitAutomationSession *session, gpointer data) {
  (void)session;
  (void)data;
  return view;
}

static void automation_started(WebKitWebContext *context, WebKitAutomationSession *session, gpointer data) {
  (void)context;
  (void)data;
  g_signal_connect(session, "create-web-view", G_CALLBACK(create_web_view), NULL);
}

int main(int argc, char **argv) {
  gboolean automation = FALSE;
  for (int i = 1; i < argc; i++) automation |= strcmp(argv[i], "--automation") == 0;
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  WebKitWebContext *context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "bare", serve, NULL, NULL);
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(automation_started), NULL);
  }
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 820);
  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "is-controlled-by-automation",
                                      automation, NULL));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  webkit_web_view_load_uri(view, "bare://blank/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
