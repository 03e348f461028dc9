// A grid of scenes, one per construct a game frame meets, each drawn alone on the stage for one state
// (state N holds frames 4N to 4N + 3; the scene is built as its state begins). A line
// "scene NAME STATE TOLERANCE rasterised K" names the scene, its state, the tolerance its frames
// are compared with across render modes (levels of a channel) and K, the display objects the CPU
// rasteriser drew for the frame that first showed the scene (lumio.profiler.rasterisedNodes, read
// on the next frame); a line "twin NAME OTHER" before it names a scene NAME must look like in every
// mode. The wrapper compares frame 4N + 2 of every mode with the cpu mode's, with its twin's in the
// same mode, and that of a scene of strokes with cairo's drawing of them.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.BlendMode;
  import lumio.display.CapsStyle;
  import lumio.display.DisplayObject;
  import lumio.display.JointStyle;
  import lumio.display.LineScaleMode;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.filters.BlurFilter;
  import lumio.filters.DropShadowFilter;
  import lumio.filters.GlowFilter;
  import lumio.geom.Rectangle;
  import lumio.media.Camera;
  import lumio.media.Video;
  import lumio.profiler.rasterisedNodes;
  import lumio.text.TextField;
  import lumio.text.TextFormat;

  public class construct_grid extends MovieClip {
    private var frame:int = 0;
    private var shown:DisplayObject = null;
    private var pending:String = null;
    private var pendingState:int = 0;
    private var pendingTolerance:int = 0;
    private var pendingTwin:String = null;

    // name, tolerance, builder and, for a scene that must look as another does, that scene's name: one
    // row per scene.
    private var scenes:Array = [
      ["caps-joins", 64, capsAndJoins],
      ["scale9-fill", 32, scaledFill],
      ["scale9-stroke", 64, scaledStroke],
      ["scale9-caps-joins", 64, scaledCapsAndJoins],
      ["scale9-morph", 64, function():DisplayObject { return placed(griddedMorph, 3.5, 2.5); }],
      ["scale9-bitmap", 48, scaledBitmap],
      ["scale9-triangles", 48, scaledTriangles],
      ["cached", 48, cachedShape],
      ["cache-nested-filter", 64, nestedCacheWithFilter],
      ["cache-mask-blend", 64, cacheWithMaskAndBlend],
      ["cache-blends", 3, function():DisplayObject { return cached(blendGrid()); }],
      ["stage-blends", 3, blendGrid],
      ["filter-masked", 64, filterUnderMask],
      ["blur-edges", 20, blurredEdges],
      ["shadow-edges", 4, shadowedEdges],
      ["layer-3d", 64, turnedInLayer],
      ["mask-3d", 64, turnedUnderMask],
      ["filter-3d", 64, function():DisplayObject { return turned(filteredCard()); }],
      ["scroll-3d", 64, function():DisplayObject { return turned(scrolledCard()); }],
      ["text-device", 96, deviceText],
      ["text-device-turned", 96, function():DisplayObject { return deviceText(12); }],
      ["text-device-advanced", 2, function():DisplayObject { return advancedDevice(0); }],
      ["text-device-advanced-turned", 2, function():DisplayObject { return advancedDevice(12); }],
      ["scroll-rotated", 48, rotatedScroll],
      ["scroll-rotated-cached", 48, function():DisplayObject { return cached(rotatedScroll()); }, "scroll-rotated"],
      ["scroll-rotated-in-cache", 48, function():DisplayObject { return cached(inSprite(rotatedScroll())); },
       "scroll-rotated"],
      ["scroll-rotated-opaque", 48, opaqueRotatedScroll],
      ["scroll-rotated-opaque-cached", 48, function():DisplayObject { return cached(opaqueRotatedScroll()); },
       "scroll-rotated-opaque"],
      ["video-camera", 32, function():DisplayObject { return video; }],
      ["layer-group", 3, function():DisplayObject { return translucentGroup(BlendMode.LAYER); }],
      ["shader-blend", 3, function():DisplayObject { return translucentGroup(BlendMode.SHADER); }, "layer-group"],
      ["bitmaps-shared", 8, sharedBitmaps],
      ["blend-filtered", 20, filteredInBlend]
    ];

    // Made at once, so that the camera's frames arrive before its scene shows.
    private var video:Video = cameraVideo();

    // The movie's morph shape (a quarter of the way to its end, with a miter-joined outline) in a
    // clip whose symbol carries the scaling grid the other gridded scenes use; the timeline places
    // it, the first frame takes it off the stage until its scene.
    public var griddedMorph:MovieClip;

    // The movie's field of three lines in the device's sans font, of the advanced renderer (its
    // text settings): its glyphs are the anti-aliased pipeline's images of the face's outlines.
    public var advancedField:TextField;

    public function construct_grid() {
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(e:Event):void {
      if (frame == 0) {
        removeChild(griddedMorph);
        removeChild(advancedField);
      }
      if (pending != null && frame % 4 == 1) {
        if (pendingTwin != null) trace(["twin", pending, pendingTwin].join(" "));
        trace(["scene", pending, pendingState, pendingTolerance, "rasterised", rasterisedNodes()].join(" "));
        pending = null;
      }
      if (frame % 4 == 0 && frame / 4 < scenes.length) {
        const row:Array = scenes[frame / 4];
        if (shown != null) removeChild(shown);
        shown = (row[2] as Function)();
        addChild(shown);
        pending = row[0];
        pendingState = frame / 4;
        pendingTolerance = row[1];
        pendingTwin = row.length > 3 ? row[3] : null;
      }
      ++frame;
    }

    private static function checker(side:int):BitmapData {
      const pixels:BitmapData = new BitmapData(side, side, false, 0xFFFFFF);
      for (var y:int = 0; y < side; ++y) {
        for (var x:int = 0; x < side; ++x) {
          if (((x >> 2) + (y >> 2)) % 2 == 0) pixels.setPixel(x, y, (x * 8) << 16 | (y * 8));
        }
      }
      return pixels;
    }

    private static function cached(d:DisplayObject):DisplayObject {
      d.cacheAsBitmap = true;
      return d;
    }

    private static function inSprite(d:DisplayObject):Sprite {
      const holder:Sprite = new Sprite();
      holder.addChild(d);
      return holder;
    }

    private static function box(color:uint, x:Number, y:Number, width:Number, height:Number):Sprite {
      const s:Sprite = new Sprite();
      s.graphics.beginFill(color);
      s.graphics.drawRect(0, 0, width, height);
      s.graphics.endFill();
      s.x = x;
      s.y = y;
      return s;
    }

    // Polylines with each cap and join, at three scales. Each is traced as a line
    // "stroke caps-joins COLOR WIDTH CAP JOIN MITER X0 Y0 X1 Y1 X2 Y2" in stage pixels, for the
    // wrapper to draw with cairo.
    private static function capsAndJoins():DisplayObject {
      const holder:Sprite = new Sprite();
      const caps:Array = [CapsStyle.NONE, CapsStyle.ROUND, CapsStyle.SQUARE];
      const joints:Array = [JointStyle.MITER, JointStyle.ROUND, JointStyle.BEVEL];
      const scales:Array = [1, 1.5, 0.6];
      const origins:Array = [[4, 4], [80, 4], [10, 90]];
      for (var k:int = 0; k < 3; ++k) {
        const s:Shape = new Shape();
        const scale:Number = scales[k];
        const ox:Number = origins[k][0], oy:Number = origins[k][1];
        const polyline:Function = function(width:Number, color:uint, cap:String, joint:String, miter:Number,
                                           points:Array):void {
          s.graphics.lineStyle(width, color, 1, false, LineScaleMode.NORMAL, cap, joint, miter);
          s.graphics.moveTo(points[0], points[1]);
          s.graphics.lineTo(points[2], points[3]);
          s.graphics.lineTo(points[4], points[5]);
          const placed:Array = [];
          for (var p:int = 0; p < points.length; p += 2) placed.push(ox + scale * points[p], oy + scale * points[p + 1]);
          trace(["stroke", "caps-joins", color.toString(16), width * scale, cap, joint, miter].concat(placed).join(" "));
        };
        for (var i:int = 0; i < 3; ++i) polyline(7, 0x000000, caps[i], joints[i], 4, [10 + i * 20, 40, 10 + i * 20, 10, 22 + i * 20, 28]);
        polyline(5, 0x2040C0, CapsStyle.SQUARE, JointStyle.MITER, 10, [8, 50, 40, 60, 72, 50]);
        s.scaleX = s.scaleY = scale;
        s.x = ox;
        s.y = oy;
        holder.addChild(s);
      }
      return holder;
    }

    private static function gridded(s:Sprite, scaleX:Number, scaleY:Number):Sprite {
      s.scale9Grid = new Rectangle(10, 10, 20, 20);
      return placed(s, scaleX, scaleY);
    }

    // Scaled and placed as gridded() places its sprite.
    private static function placed(s:Sprite, scaleX:Number, scaleY:Number):Sprite {
      s.scaleX = scaleX;
      s.scaleY = scaleY;
      s.x = 10;
      s.y = 10;
      return s;
    }

    private static function scaledFill():DisplayObject {
      const s:Sprite = new Sprite();
      s.graphics.beginFill(0x208040);
      s.graphics.drawRoundRect(0, 0, 40, 40, 16, 16);
      s.graphics.endFill();
      return gridded(s, 3.5, 2.5);
    }

    private static function scaledStroke():DisplayObject {
      const s:Sprite = new Sprite();
      s.graphics.lineStyle(4, 0x802020);
      s.graphics.beginFill(0xE0C040);
      s.graphics.drawRoundRect(0, 0, 40, 40, 16, 16);
      s.graphics.endFill();
      return gridded(s, 3.5, 2.5);
    }

    // Square caps and miter joins through the grid: polylines crossing its lines, and one inside its
    // centre, which the grid stretches unevenly (the offsets must stay perpendicular to the mapped
    // segments, and keep the line's width, in every cell).
    private static function scaledCapsAndJoins():DisplayObject {
      const s:Sprite = new Sprite();
      s.graphics.lineStyle(3, 0x202080, 1, false, LineScaleMode.NORMAL, CapsStyle.SQUARE, JointStyle.MITER, 4);
      s.graphics.moveTo(4, 36);
      s.graphics.lineTo(14, 14);
      s.graphics.lineTo(26, 24);
      s.graphics.lineTo(36, 4);
      s.graphics.lineStyle(2, 0x208020, 1, false, LineScaleMode.NORMAL, CapsStyle.SQUARE, JointStyle.MITER, 10);
      s.graphics.moveTo(12, 28);
      s.graphics.lineTo(20, 12);
      s.graphics.lineTo(28, 28);
      return gridded(s, 3.5, 2.5);
    }

    // A bitmap fill of the drawing goes through the grid; a Bitmap inside takes none.
    private static function scaledBitmap():DisplayObject {
      const s:Sprite = new Sprite();
      s.graphics.beginBitmapFill(checker(40), null, true, false);
      s.graphics.drawRect(0, 0, 40, 40);
      s.graphics.endFill();
      const inside:Bitmap = new Bitmap(checker(16));
      inside.x = 2;
      inside.y = 20;
      s.addChild(inside);
      return gridded(s, 3.5, 2.5);
    }

    private static function scaledTriangles():DisplayObject {
      const s:Sprite = new Sprite();
      s.graphics.beginBitmapFill(checker(40), null, false, false);
      s.graphics.drawTriangles(Vector.<Number>([0, 0, 40, 0, 40, 40, 0, 40]), Vector.<int>([0, 1, 2, 0, 2, 3]),
                               Vector.<Number>([0, 0, 1, 0, 1, 1, 0, 1]));
      s.graphics.endFill();
      return gridded(s, 3.5, 2.5);
    }

    private static function cachedShape():DisplayObject {
      const s:Sprite = new Sprite();
      s.graphics.lineStyle(3, 0x000000);
      s.graphics.beginFill(0xC03060);
      s.graphics.drawCircle(60, 50, 35);
      s.graphics.endFill();
      s.cacheAsBitmap = true;
      s.x = 20;
      return s;
    }

    // A cached holder holding a cached child and a child with a drop shadow.
    private static function nestedCacheWithFilter():DisplayObject {
      const holder:Sprite = new Sprite();
      const inner:Sprite = box(0x3060C0, 10, 10, 50, 40);
      inner.cacheAsBitmap = true;
      holder.addChild(inner);
      const shadowed:Sprite = box(0xC08020, 80, 20, 40, 40);
      shadowed.filters = [new DropShadowFilter(6, 45, 0x000000, 1, 0, 0)];
      holder.addChild(shadowed);
      holder.cacheAsBitmap = true;
      return holder;
    }

    // A cached holder holding a masked child and a child blended by multiply over it.
    private static function cacheWithMaskAndBlend():DisplayObject {
      const holder:Sprite = new Sprite();
      const masked:Sprite = box(0x20A060, 10, 10, 100, 60);
      const mask:Shape = new Shape();
      mask.graphics.beginFill(0);
      mask.graphics.drawCircle(60, 40, 30);
      mask.graphics.endFill();
      holder.addChild(mask);
      masked.mask = mask;
      holder.addChild(masked);
      const multiplied:Sprite = box(0xC0C0FF, 40, 30, 80, 60);
      multiplied.blendMode = BlendMode.MULTIPLY;
      holder.addChild(multiplied);
      holder.cacheAsBitmap = true;
      return holder;
    }

    // One cell per blend mode the rasteriser composites (alpha and erase paint nothing there): a
    // translucent red square, a translucent layer group holding a blue square with a green bar, and
    // over both, half over what lies below and half over nothing, a square of the mode with a bar of
    // another colour and alpha. In a cache the half over nothing blends over transparent pixels.
    private static function blendGrid():DisplayObject {
      const modes:Array = [BlendMode.MULTIPLY, BlendMode.SCREEN, BlendMode.LIGHTEN, BlendMode.DARKEN,
                           BlendMode.DIFFERENCE, BlendMode.ADD, BlendMode.SUBTRACT, BlendMode.INVERT,
                           BlendMode.ALPHA, BlendMode.ERASE, BlendMode.OVERLAY, BlendMode.HARDLIGHT];
      const holder:Sprite = new Sprite();
      for (var i:int = 0; i < modes.length; ++i) {
        const cell:Sprite = new Sprite();
        cell.x = 4 + (i % 4) * 49;
        cell.y = 4 + int(i / 4) * 48;
        const below:Sprite = box(0xD04030, 0, 0, 26, 34);
        below.alpha = 0.85;
        cell.addChild(below);
        const group:Sprite = new Sprite();
        group.blendMode = BlendMode.LAYER;
        group.alpha = 0.9;
        group.addChild(box(0x3050C0, 4, 16, 20, 24));
        group.addChild(box(0x40C060, 0, 26, 30, 6));
        cell.addChild(group);
        const blended:Sprite = box(0x60A0E0, 12, 8, 30, 30);
        blended.graphics.beginFill(0xF0E020, 0.6);
        blended.graphics.drawRect(4, 10, 22, 8);
        blended.graphics.endFill();
        blended.blendMode = modes[i];
        cell.addChild(blended);
        holder.addChild(cell);
      }
      return holder;
    }

    // A blurred square under a mask.
    private static function filterUnderMask():DisplayObject {
      const holder:Sprite = new Sprite();
      const blurred:Sprite = box(0x2040A0, 30, 20, 80, 60);
      blurred.filters = [new BlurFilter(4, 4, 1)];
      const mask:Shape = new Shape();
      mask.graphics.beginFill(0);
      mask.graphics.drawRect(20, 10, 60, 90);
      mask.graphics.endFill();
      holder.addChild(mask);
      holder.addChild(blurred);
      blurred.mask = mask;
      return holder;
    }

    // A blur of fractional size in two passes, then a glow, over a stroked square: the GPU runs the
    // two box passes as one Gaussian pass, which the tolerance bounds (the glow's strength doubles
    // the difference).
    private static function blurredEdges():DisplayObject {
      const blurred:Sprite = box(0x2060C0, 20, 20, 60, 50);
      blurred.graphics.lineStyle(3, 0xC04020, 0.7);
      blurred.graphics.drawRect(10, 10, 30, 25);
      blurred.filters = [new BlurFilter(5.5, 3.25, 2), new GlowFilter(0x20C040, 1, 6, 6, 2, 1)];
      return blurred;
    }

    // Drop shadows moved by fractions of a pixel, sharp and blurred a little, under translucent squares.
    private static function shadowedEdges():DisplayObject {
      const holder:Sprite = new Sprite();
      const distances:Array = [4.5, 0.5, 2.25];
      const blurs:Array = [0, 1.5, 3.5];
      for (var i:int = 0; i < 3; ++i) {
        const shadowed:Sprite = box(0xE0A020, 15 + i * 60, 30, 40, 40);
        shadowed.alpha = 0.8;
        shadowed.filters = [new DropShadowFilter(distances[i], 30 + 45 * i, 0x000000, 0.75, blurs[i], blurs[i], 1, 1)];
        holder.addChild(shadowed);
      }
      return holder;
    }

    // Groups of a mode that reads what lies below over a striped backdrop, each holding a small square
    // whose filters reach well past it (a shadow moved far off, a wide glow): a layer holds the
    // pictures the filters grow as well as the content.
    private static function filteredInBlend():DisplayObject {
      const holder:Sprite = new Sprite();
      for (var stripe:int = 0; stripe < 5; ++stripe) {
        holder.addChild(box(0x30A0D0 + stripe * 0x202000, 0, stripe * 30, 200, 15));
      }
      const modes:Array = [BlendMode.MULTIPLY, BlendMode.DIFFERENCE];
      for (var i:int = 0; i < modes.length; ++i) {
        const group:Sprite = new Sprite();
        group.x = 20 + i * 90;
        group.y = 30;
        const shadowed:Sprite = box(0xE06020, 10, 10, 24, 20);
        shadowed.filters = [new DropShadowFilter(30, 45, 0x202080, 1, 4, 4, 1, 1)];
        group.addChild(shadowed);
        const glowing:Sprite = box(0x40C040, 40, 50, 12, 12);
        glowing.filters = [new GlowFilter(0xC02060, 1, 24, 24, 2, 1)];
        group.addChild(glowing);
        group.blendMode = modes[i];
        holder.addChild(group);
      }
      return holder;
    }

    // Two overlapping squares in a translucent group of the blend mode over a third: a group
    // composites its children first, so where they overlap only the upper one shows through. A
    // shader blend has no program to run (the shader runtime makes none) and composites as a layer.
    // Three Bitmaps showing one BitmapData, the last one scaled, whose pixels change after the scene
    // was first drawn: every frame after shows what they hold then, not what was uploaded first.
    private static function sharedBitmaps():DisplayObject {
      const pixels:BitmapData = checker(16);
      const s:Sprite = new Sprite();
      for (var i:int = 0; i < 3; ++i) {
        var b:Bitmap = new Bitmap(pixels);
        b.x = 20 + 40 * i;
        b.y = 40;
        if (i == 2) b.scaleX = b.scaleY = 2;
        s.addChild(b);
      }
      var frames:int = 0;
      s.addEventListener(Event.ENTER_FRAME, function(e:Event):void {
        if (++frames == 2) pixels.fillRect(new Rectangle(4, 4, 8, 8), 0x3080C0);
      });
      return s;
    }

    private static function translucentGroup(mode:String):DisplayObject {
      const holder:Sprite = new Sprite();
      holder.addChild(box(0x202020, 10, 40, 180, 40));
      const group:Sprite = new Sprite();
      group.addChild(box(0xE04020, 30, 20, 70, 70));
      group.addChild(box(0x2060E0, 70, 50, 70, 70));
      group.blendMode = mode;
      group.alpha = 0.6;
      holder.addChild(group);
      return holder;
    }

    // A card turned about y inside a holder of blend mode "layer" at half alpha.
    private static function turnedInLayer():DisplayObject {
      const holder:Sprite = new Sprite();
      const card:Sprite = box(0xD04010, -40, -30, 80, 60);
      const turned:Sprite = new Sprite();
      turned.addChild(card);
      turned.x = 90;
      turned.y = 60;
      turned.rotationY = 35;
      holder.addChild(turned);
      holder.blendMode = BlendMode.LAYER;
      holder.alpha = 0.5;
      return holder;
    }

    // A card turned about y inside a holder masked to a circle.
    private static function turnedUnderMask():DisplayObject {
      const holder:Sprite = new Sprite();
      const card:Sprite = box(0x2080D0, -40, -30, 80, 60);
      const turned:Sprite = new Sprite();
      turned.addChild(card);
      turned.x = 90;
      turned.y = 60;
      turned.rotationY = -40;
      holder.addChild(turned);
      const mask:Shape = new Shape();
      mask.graphics.beginFill(0);
      mask.graphics.drawCircle(90, 60, 40);
      mask.graphics.endFill();
      holder.addChild(mask);
      holder.mask = mask;
      return holder;
    }

    // A card turned about y and x on the stage.
    private static function turned(card:Sprite):DisplayObject {
      card.x = 90;
      card.y = 70;
      card.rotationY = 30;
      card.rotationX = -15;
      return card;
    }

    // A card with a stroked circle, blurred and shadowed: the filters run over its flat picture,
    // which they grow.
    private static function filteredCard():Sprite {
      const card:Sprite = new Sprite();
      card.graphics.beginFill(0x30A050);
      card.graphics.drawRect(-45, -30, 90, 60);
      card.graphics.endFill();
      card.graphics.lineStyle(3, 0xC02040);
      card.graphics.drawCircle(0, 0, 20);
      card.filters = [new BlurFilter(2, 2, 1), new DropShadowFilter(5, 45, 0x000000, 0.8, 3, 3)];
      return card;
    }

    // A card whose scroll rectangle shows part of a larger drawing: the flat picture holds what
    // the rectangle shows.
    private static function scrolledCard():Sprite {
      const card:Sprite = new Sprite();
      card.graphics.beginFill(0x4080D0);
      card.graphics.drawRect(-80, -60, 160, 120);
      card.graphics.endFill();
      card.graphics.beginFill(0xE0A020);
      card.graphics.drawCircle(0, 0, 30);
      card.graphics.endFill();
      card.scrollRect = new Rectangle(-30, -45, 90, 70);
      return card;
    }

    // The movie's advanced device-font field, turned by that many degrees.
    private function advancedDevice(turn:Number):DisplayObject {
      advancedField.x = 4;
      advancedField.y = 4;
      advancedField.rotation = turn;
      return advancedField;
    }

    // Text in the device's own sans font at three sizes.
    private static function deviceText(turn:Number = 0):DisplayObject {
      const holder:Sprite = new Sprite();
      holder.rotation = turn;
      const sizes:Array = [10, 16, 28];
      var y:int = 4;
      for (var i:int = 0; i < sizes.length; ++i) {
        const field:TextField = new TextField();
        field.defaultTextFormat = new TextFormat("_sans", sizes[i], 0x000000);
        field.text = "Lumio " + sizes[i];
        field.width = 180;
        field.height = sizes[i] * 2;
        field.y = y;
        y += sizes[i] + 10;
        holder.addChild(field);
      }
      return holder;
    }

    // A sprite turned 30 degrees whose scroll rectangle shows part of a larger drawing.
    private static function rotatedScroll():DisplayObject {
      const s:Sprite = new Sprite();
      s.graphics.beginFill(0x40A0C0);
      s.graphics.drawRect(0, 0, 200, 200);
      s.graphics.endFill();
      s.graphics.beginFill(0xA04020);
      s.graphics.drawCircle(60, 50, 30);
      s.graphics.endFill();
      return turnedScroll(s);
    }

    // A circle over an opaque background behind the same turned scroll rectangle: the background
    // fills the turned rectangle, not its bounding box.
    private static function opaqueRotatedScroll():DisplayObject {
      const s:Sprite = new Sprite();
      s.graphics.beginFill(0xA04020);
      s.graphics.drawCircle(60, 50, 30);
      s.graphics.endFill();
      s.opaqueBackground = 0x40C060;
      return turnedScroll(s);
    }

    // Shows part of the sprite's drawing through a scroll rectangle turned 30 degrees.
    private static function turnedScroll(s:Sprite):Sprite {
      s.scrollRect = new Rectangle(20, 10, 90, 60);
      s.rotation = 30;
      s.x = 70;
      s.y = 20;
      return s;
    }

    // The default camera's test pattern in a Video.
    private static function cameraVideo():DisplayObject {
      const camera:Camera = Camera.getCamera();
      camera.setMode(160, 120, 24);
      const video:Video = new Video(160, 120);
      video.attachCamera(camera);
      video.x = 20;
      video.y = 15;
      return video;
    }
  }
}
