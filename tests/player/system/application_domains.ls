// Application domains: definitions looked up by name (2007, 2131), domains made by script and their
// parents, the domain memory that the fast memory loads and stores address (1504 below 1024 bytes,
// the same bytes a ByteArray reads, 1506 past the end, resizes followed, the built-in memory back
// after null, every access after calls, throws and conversions that replace, move or resize the
// memory addressing it as they left it), the loader context's fields, the security domain object (2012 for scripts), the
// remaining Security settings of application content and the sandbox bridge's value copies.
package {
  import lumio.display.MovieClip;
  import lumio.system.ApplicationDomain;
  import lumio.system.ImageDecodingPolicy;
  import lumio.system.JPEGLoaderContext;
  import lumio.system.LoaderContext;
  import lumio.system.Security;
  import lumio.system.SecurityDomain;
  import lumio.system.SecurityPanel;
  import lumio.system.SecurityPrivilege;
  import lumio.system.System;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;
  import vex2.intrinsics.memory.*;

  // A number that installs a domain memory when it is converted.
  class Replacing {
    private var bytes:ByteArray;
    private var value:int;

    public function Replacing(bytes:ByteArray, value:int) {
      this.bytes = bytes;
      this.value = value;
    }

    public function valueOf():int {
      ApplicationDomain.currentDomain.domainMemory = bytes;
      return value;
    }
  }

  public class application_domains extends MovieClip {
    public function application_domains() {
      definitions();
      domainMemory();
      memoryFollowed();
      loaderContexts();
      securityDomains();
    }

    private function attempt(label:String, body:Function):void {
      try {
        trace(label, body());
      } catch (error:Error) {
        trace(label, Object(error).constructor, error.errorID, error.message);
      }
    }

    private function definitions():void {
      var current:ApplicationDomain = ApplicationDomain.currentDomain;
      var fresh:ApplicationDomain = new ApplicationDomain();
      var child:ApplicationDomain = new ApplicationDomain(current);
      var names:Array = ["application_domains", "lumio.display.MovieClip", "lumio.display::MovieClip",
                         "Vector.<int>", "Vector.<lumio.display.MovieClip>", "lumio.display.NoSuchClass", null];
      for each (var name:String in names) {
        attempt("current " + name, function():Object { return current.getDefinition(name); });
        attempt("fresh " + name, function():Object { return fresh.getDefinition(name); });
        trace("has", name, current.hasDefinition(name), fresh.hasDefinition(name), child.hasDefinition(name));
      }
      trace("current parent", current.parentDomain, "fresh parent", fresh.parentDomain);
      var parent:ApplicationDomain = child.parentDomain;
      trace("child parent", parent != current, parent != child.parentDomain,
            parent.getDefinition("application_domains") == application_domains);
      var own:Vector.<String> = current.getQualifiedDefinitionNames();
      trace("own names", own.indexOf("application_domains") >= 0, "fresh names", fresh.getQualifiedDefinitionNames().length);
    }

    private function domainMemory():void {
      var current:ApplicationDomain = ApplicationDomain.currentDomain;
      trace("minimum", ApplicationDomain.MIN_DOMAIN_MEMORY_LENGTH, "memory", current.domainMemory);
      attempt("built-in last byte", function():int { return li8(1023); });
      attempt("built-in past the end", function():int { return li8(1024); });
      for each (var length:int in [0, 1023]) {
        var small:ByteArray = new ByteArray();
        small.length = length;
        attempt("install " + length, function():Object { current.domainMemory = small; return current.domainMemory; });
      }
      var bytes:ByteArray = new ByteArray();
      bytes.endian = Endian.LITTLE_ENDIAN;
      for (var i:int = 0; i < 1024; i++) bytes.writeByte(i * 37 + 11);
      current.domainMemory = bytes;
      trace("installed", current.domainMemory == bytes, ApplicationDomain.currentDomain.domainMemory == bytes);
      // Each load reads what the ByteArray reads at the same position.
      var same:Boolean = true;
      for (var at:int = 0; at <= 1016; at += 7) {
        bytes.position = at;
        var u8:int = bytes.readUnsignedByte();
        bytes.position = at;
        var u16:int = bytes.readUnsignedShort();
        bytes.position = at;
        var s32:int = bytes.readInt();
        bytes.position = at;
        var f32:Number = bytes.readFloat();
        bytes.position = at;
        var f64:Number = bytes.readDouble();
        if (li8(at) != u8 || li16(at) != u16 || li32(at) != s32 || !sameNumber(lf32(at), f32) ||
            !sameNumber(lf64(at), f64)) {
          trace("differs at", at, li8(at), u8, li16(at), u16, li32(at), s32, lf32(at), f32, lf64(at), f64);
          same = false;
        }
      }
      trace("loads read what the ByteArray reads", same, li8(0), li16(1), li32(1020));
      si32(-123456789, 100);
      sf64(-2.5, 200);
      bytes.position = 100;
      trace("stores seen by the ByteArray", bytes.readInt());
      bytes.position = 200;
      trace("stores seen by the ByteArray", bytes.readDouble());
      attempt("past the end", function():int { return li32(1021); });
      attempt("negative address", function():int { return li8(-1); });
      attempt("shrink below the minimum", function():uint { bytes.length = 1000; return bytes.length; });
      bytes.length = 70000;
      bytes.position = 69996;
      bytes.writeInt(0x5A5A1234);
      trace("after growing", li32(69996) == 0x5A5A1234, li8(100) == (-123456789 & 0xFF));
      // A domain of its own keeps its memory apart from the running code's.
      var other:ApplicationDomain = new ApplicationDomain(current);
      var otherBytes:ByteArray = new ByteArray();
      otherBytes.length = 2048;
      other.domainMemory = otherBytes;
      trace("other domain", other.domainMemory == otherBytes, current.domainMemory == bytes, li32(69996) == 0x5A5A1234);
      // The domain keeps an array nothing else holds.
      current.domainMemory = filledMemory(4096, 0x77);
      System.gc();
      System.gc();
      trace("held by the domain", current.domainMemory.length, li8(4095), li32(0) == 0x77777777);
      current.domainMemory = null;
      trace("back to built-in", current.domainMemory, li8(100), li32(1020));
      attempt("built-in past the end again", function():int { return li8(1024); });
    }

    // Each access below comes after code that replaced, moved, resized or threw, and must address
    // the memory as that code left it.
    private function memoryFollowed():void {
      var current:ApplicationDomain = ApplicationDomain.currentDomain;
      var first:ByteArray = filledMemory(1024, 1);
      var second:ByteArray = filledMemory(2048, 2);
      current.domainMemory = first;
      var sum:int = 0;
      for (var i:int = 0; i < 8; i++) {
        sum += li8(1000);
        if (i == 3) install(second);
      }
      trace("replaced inside a loop", sum);
      // Growing moves the bytes: stores go to the new ones, the ByteArray sees them.
      resize(second, 100000);
      si8(77, 5);
      si32(0x01020304, 99996);
      trace("grown", second[5], li32(99996) == 0x01020304, li8(2047));
      resize(second, 4096);
      try {
        sum = li8(50000);
        trace("shrunk, read past the end", sum);
      } catch (error:RangeError) {
        trace("shrunk", error.errorID, li8(4095));
      }
      current.domainMemory = first;
      try {
        replaceAndThrow(second);
      } catch (error:Error) {
        trace("after a throw", li8(0), error.message);
      }
      // Addresses and values that convert through script code replacing the memory.
      current.domainMemory = first;
      sum = li8(new Replacing(second, 10)) + li8(0);
      current.domainMemory = first;
      si8(new Replacing(second, 90), 11);
      trace("converted", sum, li8(11), second[11], first[11]);
      current.domainMemory = null;
    }

    private static function install(bytes:ByteArray):void {
      ApplicationDomain.currentDomain.domainMemory = bytes;
    }

    private static function resize(bytes:ByteArray, length:int):void {
      bytes.length = length;
    }

    private static function replaceAndThrow(bytes:ByteArray):void {
      install(bytes);
      throw new Error("replaced");
    }

    private static function filledMemory(length:int, value:int):ByteArray {
      var bytes:ByteArray = new ByteArray();
      for (var i:int = 0; i < length; i++) bytes.writeByte(value);
      return bytes;
    }

    private static function sameNumber(a:Number, b:Number):Boolean {
      return a == b || (isNaN(a) && isNaN(b));
    }

    private function loaderContexts():void {
      var plain:LoaderContext = new LoaderContext();
      trace("loader context", plain.checkPolicyFile, plain.applicationDomain, plain.securityDomain, plain.allowCodeImport,
            plain.allowLoadBytesCodeExecution, plain.requestedContentParent, plain.parameters, plain.imageDecodingPolicy);
      plain.allowLoadBytesCodeExecution = true;
      trace("code import follows", plain.allowCodeImport, plain.allowLoadBytesCodeExecution);
      var domain:ApplicationDomain = ApplicationDomain.currentDomain;
      var given:LoaderContext = new LoaderContext(true, domain, SecurityDomain.currentDomain);
      trace("given", given.checkPolicyFile, given.applicationDomain == domain, given.securityDomain == SecurityDomain.currentDomain);
      var jpeg:JPEGLoaderContext = new JPEGLoaderContext(0.5, true, domain);
      trace("jpeg", jpeg.deblockingFilter, jpeg.checkPolicyFile, jpeg.applicationDomain == domain, jpeg.securityDomain,
            jpeg is LoaderContext, new JPEGLoaderContext().deblockingFilter);
      trace("policies", ImageDecodingPolicy.ON_DEMAND, ImageDecodingPolicy.ON_LOAD);
    }

    private function securityDomains():void {
      var domain:SecurityDomain = SecurityDomain.currentDomain;
      trace("security domain", domain != null, domain == SecurityDomain.currentDomain, domain.domainID);
      attempt("construct", function():Object { return new SecurityDomain(); });
      trace("page domain", Security.pageDomain, "legacy loading", Security.disableVEX1Loading);
      Security.disableVEX1Loading = true;
      trace("legacy loading", Security.disableVEX1Loading);
      Security.showSettings();
      Security.showSettings(SecurityPanel.CAMERA);
      trace("panels", SecurityPanel.DEFAULT, SecurityPanel.PRIVACY, SecurityPanel.LOCAL_STORAGE, SecurityPanel.MICROPHONE,
            SecurityPanel.CAMERA, SecurityPanel.DISPLAY, SecurityPanel.SETTINGS_MANAGER);
      trace("privileges", SecurityPrivilege.FILE, SecurityPrivilege.FILE_READ, SecurityPrivilege.FILE_WRITE,
            SecurityPrivilege.FILE_APPSTORE, SecurityPrivilege.FILE_PATHACCESS, SecurityPrivilege.FILE_TEMP,
            SecurityPrivilege.FILE_WRITE_RESOURCE, SecurityPrivilege.HTTP_ALL, SecurityPrivilege.HTML,
            SecurityPrivilege.WINDOW, SecurityPrivilege.SCREEN);
      bridgeCopies();
    }

    // Values copied for the sandbox bridge: plain values through AMF3, functions as proxy functions
    // that copy their arguments and result, errors and regular expressions as new instances.
    private function bridgeCopies():void {
      var world:Object = this;
      var inner:Array = [3];
      var source:Array = [1, "two", {three: inner}, function(x:*):Object { return {seen: x.three[0], same: x.three == inner}; },
                          new RangeError("range", 7), /a.c/gi];
      var copied:Array = Security.duplicateSandboxBridgeInputArguments(world, source);
      var answer:Object = copied[3]({three: inner});
      trace("bridge copy", copied.length, copied[0], copied[1], copied[2] != source[2], copied[2].three[0],
            copied[2].three != inner, copied[3] != source[3], answer.seen, answer.same);
      trace("bridge error", copied[4] is Error, copied[4] != source[4], copied[4].message, copied[4].errorID,
            "regexp", copied[5] is RegExp, copied[5] != source[5], copied[5].source, copied[5].global, copied[5].ignoreCase);
      var long:Array = [];
      long.length = 0x20000000;
      trace("bridge nulls", Security.duplicateSandboxBridgeInputArguments(null, source),
            Security.duplicateSandboxBridgeInputArguments(5, source), Security.duplicateSandboxBridgeInputArguments(world, null),
            Security.duplicateSandboxBridgeInputArguments(world, long), Security.duplicateSandboxBridgeOutputArgument(null, 1),
            Security.duplicateSandboxBridgeOutputArgument(world, "out"));
      attempt("proxy of null", function():* { return Security.createSandboxBridgeProxyFunction(null, null, world, world)(); });
      attempt("proxy of undefined",
              function():* { return Security.createSandboxBridgeProxyFunction(undefined, null, world, world)(); });
    }
  }
}
