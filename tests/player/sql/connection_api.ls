// The checks of SQLConnection and SQLStatement and their ids, the value classes, column name styles,
// attached databases, schema loading, and a close or cancel with an open transaction (synchronous).
package {
  import lumio.data.SQLColumnSchema;
  import lumio.data.SQLColumnNameStyle;
  import lumio.data.SQLConnection;
  import lumio.data.SQLIndexSchema;
  import lumio.data.SQLMode;
  import lumio.data.SQLResult;
  import lumio.data.SQLSchemaResult;
  import lumio.data.SQLStatement;
  import lumio.data.SQLTableSchema;
  import lumio.data.SQLTriggerSchema;
  import lumio.data.SQLViewSchema;
  import lumio.display.Sprite;
  import lumio.errors.SQLError;
  import lumio.events.SQLEvent;
  import lumio.filesystem.File;
  import lumio.system.Worker;
  import lumio.utils.ByteArray;

  public class connection_api extends Sprite {
    private var store:File = File.applicationStorageDirectory;
    private var db:SQLConnection = new SQLConnection();

    public function connection_api() {
      var fresh:SQLStatement = new SQLStatement();
      trace("new statement", fresh.prepared, fresh.executing, fresh.itemClass == Object, fresh.sqlConnection);
      fresh.itemClass = null;
      trace("item class null gives Object", fresh.itemClass == Object);
      fresh.text = "SELECT 1\r\nFROM x";
      trace("text", escape(fresh.text));
      var r:SQLResult = new SQLResult();
      trace("result defaults", r.data, r.rowsAffected, r.complete, r.lastInsertRowID, new SQLResult(null, -1).rowsAffected);
      var t:Array = [1];
      var s:SQLSchemaResult = new SQLSchemaResult(t, null, [], []);
      trace("schema result", s.tables == t, s.views.length);
      trace("closed", db.lastInsertRowID, db.columnNameStyle, db.connected, db.inTransaction);

      var key15:ByteArray = new ByteArray();
      key15.length = 15;
      var key16:ByteArray = new ByteArray();
      key16.length = 16;
      // A shareable key whose bytes a second ByteArray holds too, and one held by itself alone.
      var sharedKey:ByteArray = new ByteArray();
      sharedKey.length = 16;
      sharedKey.shareable = true;
      Worker.current.setSharedProperty("key", sharedKey);
      var sameBytes:ByteArray = Worker.current.getSharedProperty("key");
      var aloneKey:ByteArray = new ByteArray();
      aloneKey.length = 16;
      aloneKey.shareable = true;
      var existing:File = store.resolvePath("existing.db");
      db.open(existing);
      db.close();
      var cases:Array = [
        ["mode", function():void { db.open(null, "append"); }],
        ["null mode", function():void { db.open(null, null); }],
        ["page 1004", function():void { db.open(null, SQLMode.CREATE, false, 1004); }],
        ["page 65536", function():void { db.open(null, SQLMode.CREATE, false, 65536); }],
        ["read page 2048", function():void { db.open(existing, SQLMode.READ, false, 2048); }],
        ["not a File", function():void { db.open("saves.db"); }],
        ["pathless File", function():void { db.open(new File()); }],
        ["pathless File to read", function():void { db.open(new File(), SQLMode.READ); }],
        ["written under app", function():void { db.open(new File("app:/saves.db")); }],
        ["attached under app", function():void { db.open(null); db.attach("x", new File("app:/x.db")); }],
        ["closed again", function():void { db.close(); }],
        ["key 15", function():void { db.open(existing, SQLMode.CREATE, false, 1024, key15); }],
        ["shared key", function():void { db.open(store.resolvePath("shared.db"), SQLMode.CREATE, false, 1024, sharedKey); }],
        ["shared key to attach", function():void { db.open(null); db.attach("x", store.resolvePath("shared.db"), null, sameBytes); }],
        ["closed after attach", function():void { db.close(); }],
        ["shareable key alone", function():void { db.open(store.resolvePath("alone.db"), SQLMode.CREATE, false, 1024, aloneKey); db.close(); }],
        ["key in memory", function():void { db.open(null, SQLMode.CREATE, false, 1024, key16); }],
        ["key unencrypted", function():void { db.open(existing, SQLMode.UPDATE, false, 1024, key16); }],
        ["missing for update", function():void { db.open(store.resolvePath("none.db"), SQLMode.UPDATE); }],
        ["not a database", function():void { db.open(text("junk.db", "this is no database at all, only text"), SQLMode.READ); }],
        ["begin closed", function():void { db.begin(); }],
        ["attach empty name closed", function():void { db.attach(""); }],
        ["attach closed", function():void { db.attach("x"); }],
        ["execute without text", function():void { new SQLStatement().execute(); }],
        ["execute without connection", function():void { statementOf(null, "SELECT 1").execute(); }],
        ["execute closed", function():void { statementOf(db, "SELECT 1").execute(); }],
        ["next not executing", function():void { new SQLStatement().next(); }],
        ["open in a missing folder", function():void { db.open(store.resolvePath("no-such-folder/x.db"), SQLMode.READ); }]
      ];
      for each (var entry:Array in cases) attempt(entry[0], entry[1]);

      db.open(null, SQLMode.CREATE, false, 1000);
      trace("memory database page size", db.pageSize);
      attempt("pragma from a script", function():void { first("PRAGMA user_version"); });
      var open:Array = [
        ["open again", function():void { db.open(null); }],
        ["lock type", function():void { db.begin("Exclusive"); }],
        ["commit outside", function():void { db.commit(); }],
        ["release empty", function():void { db.releaseSavepoint(""); }],
        ["schema type", function():void { db.loadSchema(Array); }],
        ["reencrypt null", function():void { db.reencrypt(null); }],
        ["reencrypt", function():void { db.reencrypt(key16); }],
        ["detach unknown", function():void { db.detach("nowhere"); }],
        ["no objects", function():void { db.loadSchema(); }],
        ["attach in a missing folder", function():void { db.attach("gone", store.resolvePath("no-such-folder/gone.db")); }]
      ];
      for each (entry in open) attempt(entry[0], entry[1]);

      exec("CREATE TABLE t (x INTEGER PRIMARY KEY AUTOINCREMENT, y TEXT COLLATE NOCASE NOT NULL, z)");
      exec("CREATE INDEX t_y ON t (y)");
      exec("CREATE TRIGGER t_log AFTER INSERT ON t BEGIN SELECT 1; END");
      exec("CREATE VIEW v AS SELECT x, y FROM t");
      exec("INSERT INTO t (y, z) VALUES ('a', 1)");
      db.columnNameStyle = SQLColumnNameStyle.LONG;
      trace("long names", keys(first("SELECT t.x, t.y FROM t")), db.columnNameStyle);
      db.columnNameStyle = "something";
      trace("other style", keys(first("SELECT t.x FROM t")), db.columnNameStyle);

      db.loadSchema();
      var all:SQLSchemaResult = db.getSchemaResult();
      trace("schema", names(all.tables), names(all.views), names(all.indices), names(all.triggers));
      for each (var column:SQLColumnSchema in all.tables[0].columns) {
        trace("  column", column.name, column.dataType, column.primaryKey, column.allowNull, column.autoIncrement,
              column.defaultCollationType);
      }
      for each (column in all.views[0].columns) {
        trace("  view column", column.name, column.dataType, column.allowNull, column.defaultCollationType);
      }
      db.loadSchema(null, "t", "main", false);
      var byName:SQLSchemaResult = db.getSchemaResult();
      trace("by name", names(byName.tables), names(byName.indices), names(byName.triggers), byName.tables[0].columns.length,
            byName.tables[0].database);
      db.loadSchema(SQLIndexSchema, "t_y");
      trace("index table", db.getSchemaResult().indices[0].table);
      attempt("missing by type and name", function():void { db.loadSchema(SQLTriggerSchema, "nothing"); });
      attempt("temp", function():void { db.loadSchema(null, null, "temp"); });
      db.loadSchema(SQLViewSchema);
      db.loadSchema(SQLTableSchema);
      trace("newest first", db.getSchemaResult().tables.length, db.getSchemaResult().views.length, db.getSchemaResult());

      // A second database attached by name.
      var other:File = store.resolvePath("other.db");
      db.attach("side", other);
      exec("CREATE TABLE side.notes (n TEXT)");
      exec("INSERT INTO side.notes VALUES ('kept')");
      trace("attached", first("SELECT n FROM side.notes").n);
      db.detach("side");
      attempt("detached", function():void { exec("SELECT n FROM side.notes"); });

      // A paged statement counts as executing.
      var paged:SQLStatement = statementOf(db, "SELECT x FROM t UNION ALL SELECT 2");
      paged.execute(1);
      trace("paged executing", paged.executing);
      attempt("text while paged", function():void { paged.text = "SELECT 2"; });
      paged.text = "SELECT x FROM t UNION ALL SELECT 2";
      attempt("execute while paged", function():void { paged.execute(); });
      paged.cancel();
      trace("cancelled", paged.executing, paged.prepared);
      attempt("next after cancel", function():void { paged.next(); });

      // A statement moved to another connection runs there, not on the database it was prepared on.
      var elsewhere:SQLConnection = new SQLConnection();
      elsewhere.open();
      var moved:SQLStatement = statementOf(db, "SELECT count(*) AS c FROM t");
      moved.execute();
      trace("before the move", moved.getResult().data[0].c, moved.prepared);
      moved.sqlConnection = elsewhere;
      trace("moved", moved.prepared);
      attempt("moved to a database without t", function():void { moved.execute(); });
      paged.execute(1);
      attempt("move while paged", function():void { paged.sqlConnection = elsewhere; });
      paged.cancel();
      elsewhere.close();

      // A cancel without a transaction reports nothing; with one, the rollback is reported.
      db.addEventListener(SQLEvent.CANCEL, function(event:SQLEvent):void { trace("event", event.type); });
      db.addEventListener(SQLEvent.ROLLBACK, function(event:SQLEvent):void { trace("event", event.type); });
      db.cancel();
      db.begin();
      exec("DELETE FROM t");
      db.cancel();
      trace("rows after cancel", first("SELECT count(*) AS c FROM t").c, db.inTransaction);

      // A page of rows left open is no transaction: a begin still begins, and its rollback undoes what
      // followed it.
      var page:SQLStatement = statementOf(db, "SELECT x FROM t, (SELECT 1 UNION ALL SELECT 2)");
      page.execute(1);
      trace("page open", page.getResult().complete, db.inTransaction);
      db.begin();
      exec("DELETE FROM t");
      db.rollback();
      page.cancel();
      trace("rows after rollback", first("SELECT count(*) AS c FROM t").c);
      // A begin that has read nothing yet is still a transaction for a cancel to roll back.
      db.begin();
      db.cancel();
      trace("after the empty transaction's cancel", db.inTransaction);

      // A database made with a key reads back with it, and with a new key after a re-encryption; without
      // the key it is no database.
      var secret:File = store.resolvePath("secret.db");
      var keyed:SQLConnection = new SQLConnection();
      keyed.open(secret, SQLMode.CREATE, false, 1024, key16);
      exec("CREATE TABLE s (v TEXT)", keyed);
      exec("INSERT INTO s VALUES ('hidden')", keyed);
      var key2:ByteArray = new ByteArray();
      for (var b:int = 0; b < 16; b++) key2.writeByte(b * 7);
      keyed.addEventListener(SQLEvent.REENCRYPT, function(event:SQLEvent):void { trace("event", event.type); });
      keyed.reencrypt(key2);
      keyed.close();
      keyed.open(secret, SQLMode.READ, false, 1024, key2);
      trace("encrypted read back", first("SELECT v FROM s", keyed).v);
      keyed.close();
      attempt("encrypted without a key", function():void { keyed.open(secret, SQLMode.READ); });
      attempt("encrypted with the old key", function():void { keyed.open(secret, SQLMode.READ, false, 1024, key16); });

      // A close with an open transaction rolls it back.
      var file:SQLConnection = new SQLConnection();
      file.open(existing);
      exec("CREATE TABLE IF NOT EXISTS k (v)", file);
      file.begin();
      exec("INSERT INTO k VALUES (1)", file);
      file.close();
      file.open(existing);
      trace("after close in transaction", first("SELECT count(*) AS c FROM k", file).c);
      file.close();
    }

    private function text(name:String, content:String):File {
      var bytes:ByteArray = new ByteArray();
      bytes.writeUTFBytes(content);
      var stream:lumio.filesystem.FileStream = new lumio.filesystem.FileStream();
      var file:File = store.resolvePath(name);
      stream.open(file, "write");
      stream.writeBytes(bytes);
      stream.close();
      return file;
    }

    private function statementOf(connection:SQLConnection, sql:String):SQLStatement {
      var s:SQLStatement = new SQLStatement();
      s.sqlConnection = connection;
      s.text = sql;
      return s;
    }

    private function exec(sql:String, connection:SQLConnection = null):void {
      statementOf(connection == null ? db : connection, sql).execute();
    }

    private function first(sql:String, connection:SQLConnection = null):Object {
      var s:SQLStatement = statementOf(connection == null ? db : connection, sql);
      s.execute();
      return s.getResult().data[0];
    }

    private function keys(row:Object):String {
      var list:Array = [];
      for (var key:String in row) list.push(key);
      return list.sort().join(",");
    }

    private function names(list:Array):String {
      var all:Array = [];
      for each (var item:Object in list) all.push(item.name);
      return "[" + all.join(",") + "]";
    }

    private function attempt(label:String, action:Function):void {
      try {
        action();
        trace(label, "passed");
      } catch (error:SQLError) {
        // The storage folder differs from run to run.
        trace(label, "SQLError", error.errorID, error.operation, error.detailID,
              ("[" + error.detailArguments.join("|") + "] " + error.details).split(store.nativePath).join("<store>"));
      } catch (error:Error) {
        trace(label, error.name, error.errorID, error.message);
      }
    }
  }
}
