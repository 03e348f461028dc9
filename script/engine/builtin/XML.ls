// The E4X classes XML and XMLList and the class QName. The node model and every method that
// reads or changes it are native; the script half holds the settings functions, a few
// one-line methods and the prototype functions that forward to the methods.
package {
  [native(cls="XMLClass", instance="XMLObject", methods="auto", create="class")]
  public final dynamic class XML {
    public static const length:int = 1;

    public function XML(value:* = undefined) {}

    public static native function get ignoreComments():Boolean;
    public static native function set ignoreComments(value:Boolean):void;
    public static native function get ignoreProcessingInstructions():Boolean;
    public static native function set ignoreProcessingInstructions(value:Boolean):void;
    public static native function get ignoreWhitespace():Boolean;
    public static native function set ignoreWhitespace(value:Boolean):void;
    public static native function get prettyPrinting():Boolean;
    public static native function set prettyPrinting(value:Boolean):void;
    public static native function get prettyIndent():int;
    public static native function set prettyIndent(value:int):void;

    public native function setNotification(f:*):*;
    public native function notification():Function;
    LS3 native function addNamespace(ns:* = undefined):*;
    LS3 native function appendChild(child:* = undefined):*;
    LS3 native function attribute(attributeName:* = undefined):*;
    LS3 native function attributes():*;
    LS3 native function child(propertyName:* = undefined):*;
    LS3 native function childIndex():*;
    LS3 native function children():*;
    LS3 native function comments():*;
    LS3 native function contains(value:* = undefined):*;
    LS3 native function copy():*;
    LS3 native function descendants(name:* = "*"):*;
    LS3 native function elements(name:* = "*"):*;
    override LS3 native function hasOwnProperty(p:* = undefined):Boolean;
    LS3 native function hasComplexContent():*;
    LS3 native function hasSimpleContent():*;
    LS3 native function inScopeNamespaces():*;
    LS3 native function insertChildAfter(child1:* = undefined, child2:* = undefined):*;
    LS3 native function insertChildBefore(child1:* = undefined, child2:* = undefined):*;
    LS3 native function localName():*;
    LS3 native function name():*;
    LS3 native function namespaceDeclarations():*;
    LS3 native function nodeKind():*;
    LS3 native function normalize():*;
    LS3 native function parent():*;
    LS3 native function processingInstructions(name:* = "*"):*;
    LS3 native function prependChild(value:* = undefined):*;
    override LS3 native function propertyIsEnumerable(p:* = undefined):Boolean;
    LS3 native function removeNamespace(ns:* = undefined):*;
    LS3 native function replace(propertyName:* = undefined, value:* = undefined):*;
    LS3 native function setChildren(value:* = undefined):*;
    LS3 native function setLocalName(name:* = undefined):*;
    LS3 native function setName(name:* = undefined):*;
    LS3 native function setNamespace(ns:* = undefined):*;
    LS3 native function text():*;
    LS3 native function toString():*;
    LS3 native function toXMLString():*;
    private native function _namespace(prefix:*, hasPrefix:Boolean):*;

    LS3 function valueOf():XML { return this; }
    LS3 function namespace(...args):* {
      return args.length > 0 ? _namespace(args[0], true) : _namespace(null, false);
    }
    LS3 function toJSON(k:String):* { return this.toJSON(k); }
    LS3 function length():int { return 1; }

    public static function settings():Object {
      return {ignoreComments: XML.ignoreComments, ignoreProcessingInstructions: XML.ignoreProcessingInstructions,
              ignoreWhitespace: XML.ignoreWhitespace, prettyPrinting: XML.prettyPrinting, prettyIndent: XML.prettyIndent};
    }

    // Takes each setting of `o` that has the right type; null restores the defaults.
    public static function setSettings(o:Object = null):void {
      if (o == null) {
        XML.ignoreComments = true;
        XML.ignoreProcessingInstructions = true;
        XML.ignoreWhitespace = true;
        XML.prettyPrinting = true;
        XML.prettyIndent = 2;
        return;
      }
      if ("ignoreComments" in o && o.ignoreComments is Boolean) XML.ignoreComments = o.ignoreComments;
      if ("ignoreProcessingInstructions" in o && o.ignoreProcessingInstructions is Boolean) {
        XML.ignoreProcessingInstructions = o.ignoreProcessingInstructions;
      }
      if ("ignoreWhitespace" in o && o.ignoreWhitespace is Boolean) XML.ignoreWhitespace = o.ignoreWhitespace;
      if ("prettyPrinting" in o && o.prettyPrinting is Boolean) XML.prettyPrinting = o.prettyPrinting;
      if ("prettyIndent" in o && o.prettyIndent is Number) XML.prettyIndent = o.prettyIndent;
    }

    public static function defaultSettings():Object {
      return {ignoreComments: true, ignoreProcessingInstructions: true, ignoreWhitespace: true, prettyPrinting: true,
              prettyIndent: 2};
    }

    XML.prototype.settings = function():Object { return XML.settings(); };
    XML.prototype.setSettings = function(o:Object = null):void { XML.setSettings(o); };
    XML.prototype.defaultSettings = function():Object { return XML.defaultSettings(); };
    XML.prototype.valueOf = Object.prototype.valueOf;
    XML.prototype.hasOwnProperty = function(p:* = undefined):Boolean {
      if (this === XML.prototype) return Object.prototype.hasOwnProperty.call(this, p);
      var self:XML = this;
      return self.LS3::hasOwnProperty(p);
    };
    XML.prototype.propertyIsEnumerable = function(p:* = undefined):Boolean {
      if (this === XML.prototype) return Object.prototype.propertyIsEnumerable.call(this, p);
      var self:XML = this;
      return self.LS3::propertyIsEnumerable(p);
    };
    XML.prototype.toString = function():String {
      if (this === XML.prototype) return "";
      var self:XML = this;
      return self.LS3::toString();
    };
    XML.prototype.addNamespace = function(ns:* = undefined):* {
      var self:XML = this;
      return self.LS3::addNamespace(ns);
    };
    XML.prototype.appendChild = function(child:* = undefined):* {
      var self:XML = this;
      return self.LS3::appendChild(child);
    };
    XML.prototype.attribute = function(attributeName:* = undefined):* {
      var self:XML = this;
      return self.LS3::attribute(attributeName);
    };
    XML.prototype.attributes = function():* {
      var self:XML = this;
      return self.LS3::attributes();
    };
    XML.prototype.child = function(propertyName:* = undefined):* {
      var self:XML = this;
      return self.LS3::child(propertyName);
    };
    XML.prototype.childIndex = function():* {
      var self:XML = this;
      return self.LS3::childIndex();
    };
    XML.prototype.children = function():* {
      var self:XML = this;
      return self.LS3::children();
    };
    XML.prototype.comments = function():* {
      var self:XML = this;
      return self.LS3::comments();
    };
    XML.prototype.contains = function(value:* = undefined):* {
      var self:XML = this;
      return self.LS3::contains(value);
    };
    XML.prototype.copy = function():* {
      var self:XML = this;
      return self.LS3::copy();
    };
    XML.prototype.descendants = function(name:* = "*"):* {
      var self:XML = this;
      return self.LS3::descendants(name);
    };
    XML.prototype.elements = function(name:* = "*"):* {
      var self:XML = this;
      return self.LS3::elements(name);
    };
    XML.prototype.hasComplexContent = function():* {
      var self:XML = this;
      return self.LS3::hasComplexContent();
    };
    XML.prototype.hasSimpleContent = function():* {
      var self:XML = this;
      return self.LS3::hasSimpleContent();
    };
    XML.prototype.inScopeNamespaces = function():* {
      var self:XML = this;
      return self.LS3::inScopeNamespaces();
    };
    XML.prototype.insertChildAfter = function(child1:* = undefined, child2:* = undefined):* {
      var self:XML = this;
      return self.LS3::insertChildAfter(child1, child2);
    };
    XML.prototype.insertChildBefore = function(child1:* = undefined, child2:* = undefined):* {
      var self:XML = this;
      return self.LS3::insertChildBefore(child1, child2);
    };
    XML.prototype.length = function():* {
      var self:XML = this;
      return self.LS3::length();
    };
    XML.prototype.localName = function():* {
      var self:XML = this;
      return self.LS3::localName();
    };
    XML.prototype.name = function():* {
      var self:XML = this;
      return self.LS3::name();
    };
    XML.prototype.namespace = function(...args):* {
      var self:XML = this;
      return self.LS3::namespace.apply(self, args);
    };
    XML.prototype.namespaceDeclarations = function():* {
      var self:XML = this;
      return self.LS3::namespaceDeclarations();
    };
    XML.prototype.nodeKind = function():* {
      var self:XML = this;
      return self.LS3::nodeKind();
    };
    XML.prototype.normalize = function():* {
      var self:XML = this;
      return self.LS3::normalize();
    };
    XML.prototype.parent = function():* {
      var self:XML = this;
      return self.LS3::parent();
    };
    XML.prototype.processingInstructions = function(name:* = "*"):* {
      var self:XML = this;
      return self.LS3::processingInstructions(name);
    };
    XML.prototype.prependChild = function(value:* = undefined):* {
      var self:XML = this;
      return self.LS3::prependChild(value);
    };
    XML.prototype.removeNamespace = function(ns:* = undefined):* {
      var self:XML = this;
      return self.LS3::removeNamespace(ns);
    };
    XML.prototype.replace = function(propertyName:* = undefined, value:* = undefined):* {
      var self:XML = this;
      return self.LS3::replace(propertyName, value);
    };
    XML.prototype.setChildren = function(value:* = undefined):* {
      var self:XML = this;
      return self.LS3::setChildren(value);
    };
    XML.prototype.setLocalName = function(name:* = undefined):* {
      var self:XML = this;
      return self.LS3::setLocalName(name);
    };
    XML.prototype.setName = function(name:* = undefined):* {
      var self:XML = this;
      return self.LS3::setName(name);
    };
    XML.prototype.setNamespace = function(ns:* = undefined):* {
      var self:XML = this;
      return self.LS3::setNamespace(ns);
    };
    XML.prototype.text = function():* {
      var self:XML = this;
      return self.LS3::text();
    };
    XML.prototype.toXMLString = function():* {
      var self:XML = this;
      return self.LS3::toXMLString();
    };
    XML.prototype.toJSON = function(k:String):* { return "XML"; };
    Object._dontEnumPrototype(XML.prototype);
  }

  [native(cls="XMLListClass", instance="XMLListObject", methods="auto", create="class")]
  public final dynamic class XMLList {
    public static const length:int = 1;

    public function XMLList(value:* = undefined) {}

    LS3 native function length():int;

    LS3 native function addNamespace(ns:* = undefined):*;
    LS3 native function appendChild(child:* = undefined):*;
    LS3 native function attribute(attributeName:* = undefined):*;
    LS3 native function attributes():*;
    LS3 native function child(propertyName:* = undefined):*;
    LS3 native function childIndex():*;
    LS3 native function children():*;
    LS3 native function comments():*;
    LS3 native function contains(value:* = undefined):*;
    LS3 native function copy():*;
    LS3 native function descendants(name:* = "*"):*;
    LS3 native function elements(name:* = "*"):*;
    override LS3 native function hasOwnProperty(p:* = undefined):Boolean;
    LS3 native function hasComplexContent():*;
    LS3 native function hasSimpleContent():*;
    LS3 native function inScopeNamespaces():*;
    LS3 native function insertChildAfter(child1:* = undefined, child2:* = undefined):*;
    LS3 native function insertChildBefore(child1:* = undefined, child2:* = undefined):*;
    LS3 native function localName():*;
    LS3 native function name():*;
    LS3 native function namespaceDeclarations():*;
    LS3 native function nodeKind():*;
    LS3 native function normalize():*;
    LS3 native function parent():*;
    LS3 native function processingInstructions(name:* = "*"):*;
    LS3 native function prependChild(value:* = undefined):*;
    override LS3 native function propertyIsEnumerable(p:* = undefined):Boolean;
    LS3 native function removeNamespace(ns:* = undefined):*;
    LS3 native function replace(propertyName:* = undefined, value:* = undefined):*;
    LS3 native function setChildren(value:* = undefined):*;
    LS3 native function setLocalName(name:* = undefined):*;
    LS3 native function setName(name:* = undefined):*;
    LS3 native function setNamespace(ns:* = undefined):*;
    LS3 native function text():*;
    LS3 native function toString():*;
    LS3 native function toXMLString():*;
    private native function _namespace(prefix:*, hasPrefix:Boolean):*;

    LS3 function valueOf():XMLList { return this; }
    LS3 function namespace(...args):* {
      return args.length > 0 ? _namespace(args[0], true) : _namespace(null, false);
    }
    LS3 function toJSON(k:String):* { return this.toJSON(k); }

    XMLList.prototype.valueOf = Object.prototype.valueOf;
    XMLList.prototype.hasOwnProperty = function(p:* = undefined):Boolean {
      if (this === XMLList.prototype) return Object.prototype.hasOwnProperty.call(this, p);
      var self:XMLList = this;
      return self.LS3::hasOwnProperty(p);
    };
    XMLList.prototype.propertyIsEnumerable = function(p:* = undefined):Boolean {
      if (this === XMLList.prototype) return Object.prototype.propertyIsEnumerable.call(this, p);
      var self:XMLList = this;
      return self.LS3::propertyIsEnumerable(p);
    };
    XMLList.prototype.toString = function():String {
      if (this === XMLList.prototype) return "";
      var self:XMLList = this;
      return self.LS3::toString();
    };
    XMLList.prototype.addNamespace = function(ns:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::addNamespace(ns);
    };
    XMLList.prototype.appendChild = function(child:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::appendChild(child);
    };
    XMLList.prototype.attribute = function(attributeName:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::attribute(attributeName);
    };
    XMLList.prototype.attributes = function():* {
      var self:XMLList = this;
      return self.LS3::attributes();
    };
    XMLList.prototype.child = function(propertyName:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::child(propertyName);
    };
    XMLList.prototype.childIndex = function():* {
      var self:XMLList = this;
      return self.LS3::childIndex();
    };
    XMLList.prototype.children = function():* {
      var self:XMLList = this;
      return self.LS3::children();
    };
    XMLList.prototype.comments = function():* {
      var self:XMLList = this;
      return self.LS3::comments();
    };
    XMLList.prototype.contains = function(value:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::contains(value);
    };
    XMLList.prototype.copy = function():* {
      var self:XMLList = this;
      return self.LS3::copy();
    };
    XMLList.prototype.descendants = function(name:* = "*"):* {
      var self:XMLList = this;
      return self.LS3::descendants(name);
    };
    XMLList.prototype.elements = function(name:* = "*"):* {
      var self:XMLList = this;
      return self.LS3::elements(name);
    };
    XMLList.prototype.hasComplexContent = function():* {
      var self:XMLList = this;
      return self.LS3::hasComplexContent();
    };
    XMLList.prototype.hasSimpleContent = function():* {
      var self:XMLList = this;
      return self.LS3::hasSimpleContent();
    };
    XMLList.prototype.inScopeNamespaces = function():* {
      var self:XMLList = this;
      return self.LS3::inScopeNamespaces();
    };
    XMLList.prototype.insertChildAfter = function(child1:* = undefined, child2:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::insertChildAfter(child1, child2);
    };
    XMLList.prototype.insertChildBefore = function(child1:* = undefined, child2:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::insertChildBefore(child1, child2);
    };
    XMLList.prototype.length = function():* {
      var self:XMLList = this;
      return self.LS3::length();
    };
    XMLList.prototype.localName = function():* {
      var self:XMLList = this;
      return self.LS3::localName();
    };
    XMLList.prototype.name = function():* {
      var self:XMLList = this;
      return self.LS3::name();
    };
    XMLList.prototype.namespace = function(...args):* {
      var self:XMLList = this;
      return self.LS3::namespace.apply(self, args);
    };
    XMLList.prototype.namespaceDeclarations = function():* {
      var self:XMLList = this;
      return self.LS3::namespaceDeclarations();
    };
    XMLList.prototype.nodeKind = function():* {
      var self:XMLList = this;
      return self.LS3::nodeKind();
    };
    XMLList.prototype.normalize = function():* {
      var self:XMLList = this;
      return self.LS3::normalize();
    };
    XMLList.prototype.parent = function():* {
      var self:XMLList = this;
      return self.LS3::parent();
    };
    XMLList.prototype.processingInstructions = function(name:* = "*"):* {
      var self:XMLList = this;
      return self.LS3::processingInstructions(name);
    };
    XMLList.prototype.prependChild = function(value:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::prependChild(value);
    };
    XMLList.prototype.removeNamespace = function(ns:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::removeNamespace(ns);
    };
    XMLList.prototype.replace = function(propertyName:* = undefined, value:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::replace(propertyName, value);
    };
    XMLList.prototype.setChildren = function(value:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::setChildren(value);
    };
    XMLList.prototype.setLocalName = function(name:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::setLocalName(name);
    };
    XMLList.prototype.setName = function(name:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::setName(name);
    };
    XMLList.prototype.setNamespace = function(ns:* = undefined):* {
      var self:XMLList = this;
      return self.LS3::setNamespace(ns);
    };
    XMLList.prototype.text = function():* {
      var self:XMLList = this;
      return self.LS3::text();
    };
    XMLList.prototype.toXMLString = function():* {
      var self:XMLList = this;
      return self.LS3::toXMLString();
    };
    XMLList.prototype.toJSON = function(k:String):* { return "XMLList"; };
    Object._dontEnumPrototype(XMLList.prototype);
  }

  [native(cls="QNameClass", instance="QNameObject", methods="auto", create="class")]
  public final class QName {
    public static const length:int = 2;

    public function QName(namespace:* = undefined, name:* = undefined) {}

    public native function get localName():String;
    public native function get uri():*;

    // "uri::localName", without a trailing version marker of the URI; "*::" for any namespace.
    LS3 function toString():String {
      var u:* = uri;
      if (u === "") return localName;
      if (u === null) return "*::" + localName;
      var text:String = u;
      var last:Number = text.charCodeAt(text.length - 1);
      if (last >= 0xE000 && last <= 0xF8FF) text = text.substr(0, text.length - 1);
      return text === "" ? localName : text + "::" + localName;
    }

    public function valueOf():QName { return this; }

    QName.prototype.toString = function():String {
      if (this === QName.prototype) return "";
      if (!(this is QName)) Error.throwError(TypeError, 1004, "QName.prototype.toString");
      var self:QName = this;
      return self.LS3::toString();
    };
    Object._dontEnumPrototype(QName.prototype);
  }
}
