// The desktop classes on a platform without desktop windows, menus or icons: the device's screen from
// the stage view's size, window options with their tables of names, inert script windows, and the stub
// answers of menus, context menus, icons, the HTML view, processes and the updater.
package {
  import lumio.desktop.DockIcon;
  import lumio.desktop.Icon;
  import lumio.desktop.InteractiveIcon;
  import lumio.desktop.NativeProcess;
  import lumio.desktop.NativeWindowIcon;
  import lumio.desktop.SystemTrayIcon;
  import lumio.desktop.Updater;
  import lumio.display.MovieClip;
  import lumio.display.NativeMenu;
  import lumio.display.NativeMenuItem;
  import lumio.display.NativeWindow;
  import lumio.display.NativeWindowInitOptions;
  import lumio.display.Screen;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.html.HTMLLoader;
  import lumio.html.HTMLWindowCreateOptions;
  import lumio.ui.ContextMenu;
  import lumio.ui.ContextMenuItem;

  public class desktop_classes extends MovieClip {
    public function desktop_classes() {
      var main:Screen = Screen.mainScreen;
      trace("main screen:", main.bounds, main.visibleBounds, main.colorDepth, main == Screen.mainScreen);
      trace("screens:", Screen.screens.length, main.mode, main.modes);
      trace("on screen:", Screen.getScreensForRectangle(new Rectangle(10, 10, 20, 20)).length,
            "off screen:", Screen.getScreensForRectangle(new Rectangle(400, 10, 20, 20)).length);
      attempt("new Screen", function():* { return new Screen(); });

      var options:NativeWindowInitOptions = new NativeWindowInitOptions();
      trace("options:", options.type, options.systemChrome, options.renderMode, options.transparent,
            options.minimizable, options.maximizable, options.resizable, options.owner);
      for each (var type:String in ["modal", "lightweight", "dialog"]) {
        attempt("type " + type, function():* { options.type = type; return options.type; });
      }
      attempt("systemChrome utility", function():* { options.systemChrome = "utility"; return options.systemChrome; });
      attempt("renderMode direct", function():* { options.renderMode = "direct"; return options.renderMode; });
      attempt("renderMode null", function():* { options.renderMode = null; });
      attempt("window null options", function():* { return new NativeWindow(null); });
      var window:NativeWindow = new NativeWindow(options);
      trace("script window:", window.stage, window.closed, NativeWindow.isSupported);

      var menu:NativeMenu = new NativeMenu();
      var item:NativeMenuItem = new NativeMenuItem("Open");
      menu.addEventListener(Event.SELECT, function(e:Event):void { trace("select"); });
      trace("menu:", NativeMenu.isSupported, menu.addItem(item), menu.numItems, menu.parent, menu.getItemIndex(item),
            item.enabled, item.label, menu.performKeyEquivalent(null));

      var context:ContextMenu = new ContextMenu();
      var builtIn:Object = context.builtInItems;
      builtIn.save = true;
      trace("context menu:", ContextMenu.isSupported, builtIn == context.builtInItems, builtIn.save,
            context.clipboardItems.paste, context.customItems, context.numItems, context.getItemIndex(null),
            context.clone() is ContextMenu);
      var contextItem:ContextMenuItem = new ContextMenuItem("Zoom", true);
      trace("context item:", contextItem.caption, contextItem.separatorBefore, contextItem.visible,
            contextItem.clone() is ContextMenuItem);

      var icon:Icon = new Icon();
      icon.bitmaps = [1];
      var windowIcon:NativeWindowIcon = new NativeWindowIcon();
      windowIcon.bitmaps = [2, 3];
      trace("icons:", icon.bitmaps, windowIcon.bitmaps, windowIcon.width, windowIcon.height);
      attempt("new InteractiveIcon", function():* { return new InteractiveIcon(); });
      attempt("new DockIcon", function():* { return new DockIcon(); });
      attempt("new SystemTrayIcon", function():* { return new SystemTrayIcon(); });

      var html:HTMLWindowCreateOptions = new HTMLWindowCreateOptions();
      trace("html:", HTMLLoader.isSupported, HTMLLoader.lmvCapability, HTMLLoader.pdfCapability, html.x, html.width,
            html.scrollBarsVisible, html.resizable, new HTMLLoader().location);
      trace("process:", NativeProcess.isSupported, new NativeProcess().running, Updater.isSupported);
      attempt("process start", function():* { new NativeProcess().start(null); });
      attempt("update", function():* { new Updater().update(null, "2.0"); });
    }

    private static function attempt(what:String, action:Function):void {
      try {
        trace(what, action());
      } catch (error:Error) {
        trace(what, Object(error).constructor, error.errorID, error.message);
      }
    }
  }
}
