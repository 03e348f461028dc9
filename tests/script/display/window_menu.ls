// The window and menu stubs of a platform without desktop windows, and the encoder option records.
import lumio.display.*;

trace("NativeWindow", NativeWindow.isSupported, NativeWindow.supportsMenu, NativeWindow.supportsNotification,
      NativeWindow.supportsTransparency, NativeWindow.systemMaxSize, NativeWindow.systemMinSize);

var menu:NativeMenu = new NativeMenu();
var item:NativeMenuItem = new NativeMenuItem("File", true);
menu.items = [item];
trace("NativeMenu", NativeMenu.isSupported, menu.numItems, menu.items, menu.addItemAt(item, 0), menu.getItemAt(0),
      menu.removeItemAt(0), menu.containsItem(item), menu.getItemIndex(item));
menu.removeAllItems();
menu.display(null, 1, 2);
var menuCopy:NativeMenu = menu.clone();
trace("NativeMenu clone", menuCopy != menu, menuCopy.numItems);

// The item keeps nothing it is given.
item.label = "Edit";
item.name = "edit";
item.keyEquivalent = "e";
item.checked = true;
item.mnemonicIndex = 2;
item.keyEquivalentModifiers = [1];
item.submenu = menu;
item.data = {};
trace("NativeMenuItem", item.label, item.name, item.keyEquivalent, item.checked, item.isSeparator,
      item.mnemonicIndex, item.keyEquivalentModifiers, item.submenu, item.menu, item.data);
trace(item.toString());
trace(String(new NativeMenuItem()));
var itemCopy:NativeMenuItem = item.clone();
trace("NativeMenuItem clone", itemCopy != item, itemCopy.label, itemCopy.isSeparator);

var jpeg:JPEGEncoderOptions = new JPEGEncoderOptions();
var jpegXR:JPEGXREncoderOptions = new JPEGXREncoderOptions();
var png:PNGEncoderOptions = new PNGEncoderOptions();
trace("defaults", jpeg.quality, jpegXR.quantization, jpegXR.colorSpace, jpegXR.trimFlexBits, png.fastCompression);
jpeg = new JPEGEncoderOptions(35);
jpegXR = new JPEGXREncoderOptions(7, BitmapEncodingColorSpace.COLORSPACE_4_2_0, 3);
png = new PNGEncoderOptions(true);
trace("given", jpeg.quality, jpegXR.quantization, jpegXR.colorSpace, jpegXR.trimFlexBits, png.fastCompression);
