// A database file made and read back on a synchronous connection: parameters by name and by index, the
// script types stored and given back by their columns' declared types, paged results, a failing
// statement's SQLError, transactions and savepoints; afterwards the sqlite3 shell reads the file.
package {
  import lumio.data.SQLConnection;
  import lumio.data.SQLMode;
  import lumio.data.SQLResult;
  import lumio.data.SQLStatement;
  import lumio.display.Sprite;
  import lumio.errors.SQLError;
  import lumio.filesystem.File;
  import lumio.utils.ByteArray;

  public class sync_statements extends Sprite {
    private var connection:SQLConnection = new SQLConnection();

    public function sync_statements() {
      var file:File = File.applicationStorageDirectory.resolvePath("saves.db");
      connection.open(file, SQLMode.CREATE);
      trace("connected", connection.connected, "page size", connection.pageSize);
      run("CREATE TABLE slot (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, coins NUMERIC, saved DATE, " +
          "hard BOOLEAN, bag OBJECT, note XML, label TEXT)");

      var insert:SQLStatement = statement("INSERT INTO slot (name, coins, saved, hard, bag, note, label) " +
                                          "VALUES (:name, :coins, :saved, :hard, :bag, :note, :label)");
      var saved:Date = new Date(2000, 0, 1, 12, 0, 0, 5);
      insert.parameters[":name"] = "Harbour";
      insert.parameters[":coins"] = 42;
      insert.parameters[":saved"] = saved;
      insert.parameters[":hard"] = true;
      // Objects of one property each: their stored bytes do not hang on the order properties enumerate in.
      insert.parameters[":bag"] = {items: ["lamp", "key", {rope: 1}]};
      insert.parameters[":note"] = <note lang="en">tide</note>;
      insert.parameters[":label"] = 1.5;
      insert.execute();
      var result:SQLResult = insert.getResult();
      trace("insert", result.rowsAffected, result.lastInsertRowID, result.complete, result.data);
      insert.parameters[":name"] = "Lighthouse";
      insert.parameters[":coins"] = "abc";
      insert.execute();
      trace("again", insert.getResult().lastInsertRowID, "last", connection.lastInsertRowID);

      var select:SQLStatement = statement("SELECT * FROM slot WHERE id = ?");
      select.parameters[0] = 1;
      select.execute();
      var row:Object = select.getResult().data[0];
      trace("name", row.name, "coins", row.coins, typeof row.coins);
      trace("saved", row.saved is Date, row.saved.fullYear, row.saved.month, row.saved.date, row.saved.hours,
            row.saved.minutes, row.saved.seconds, row.saved.milliseconds);
      trace("hard", row.hard, "bag", row.bag.items[2].rope, row.bag.items.slice(0, 2).join("+"));
      trace("note", row.note is XML, row.note.@lang, "label", row.label, typeof row.label);
      select.parameters[0] = 2;
      select.execute();
      row = select.getResult().data[0];
      trace("second coins", row.coins, typeof row.coins);

      // Pages of three rows from ten.
      run("CREATE TABLE n (v INTEGER)");
      connection.begin();
      var fill:SQLStatement = statement("INSERT INTO n VALUES (@v)");
      for (var i:int = 1; i <= 10; i++) {
        fill.parameters["@v"] = i;
        fill.execute();
      }
      connection.commit();
      var pages:SQLStatement = statement("SELECT v FROM n ORDER BY v");
      pages.execute(3);
      var page:SQLResult = pages.getResult();
      trace("page", values(page), page.complete, "executing", pages.executing);
      while (!page.complete) {
        pages.next(3);
        page = pages.getResult();
        trace("page", values(page), page.complete);
      }
      pages.execute(0);
      page = pages.getResult();
      trace("prefetch 0", page.data, page.complete, "prepared", pages.prepared);

      // Failures.
      fail("no table", "SELECT * FROM missing", null);
      fail("too many values", "SELECT * FROM n WHERE v = :a OR v = :b", {":a": 1, ":b": 2, ":c": 3});
      fail("unknown name", "SELECT * FROM n WHERE v = :a", {":z": 1});
      fail("constraint", "INSERT INTO slot (id) VALUES (1)", null);

      // A rolled back transaction leaves nothing; a savepoint keeps what came before it.
      connection.begin();
      run("DELETE FROM n");
      trace("in transaction", connection.inTransaction);
      connection.rollback();
      trace("after rollback", count(), connection.inTransaction);
      connection.begin();
      run("DELETE FROM n WHERE v > 5");
      connection.setSavepoint();
      run("DELETE FROM n");
      connection.rollbackToSavepoint();
      connection.commit();
      trace("after savepoint", count());
      connection.close();
      trace("closed", connection.connected);

      // A database the sqlite3 shell made, opened to read: its rows come back, a write is refused.
      var shell:SQLConnection = new SQLConnection();
      shell.open(File.userDirectory.resolvePath("shell.db"), SQLMode.READ);
      var places:SQLStatement = new SQLStatement();
      places.sqlConnection = shell;
      places.text = "SELECT name, depth FROM place ORDER BY name";
      places.execute();
      for each (var place:Object in places.getResult().data) trace("place", place.name, place.depth);
      places.text = "INSERT INTO place VALUES ('bay', 1)";
      try {
        places.execute();
      } catch (error:SQLError) {
        trace("read only", error.errorID, error.details);
      }
      shell.close();
    }

    private function statement(sql:String):SQLStatement {
      var s:SQLStatement = new SQLStatement();
      s.sqlConnection = connection;
      s.text = sql;
      return s;
    }

    private function run(sql:String):void {
      statement(sql).execute();
    }

    private function count():int {
      var s:SQLStatement = statement("SELECT count(*) AS c FROM n");
      s.execute();
      return s.getResult().data[0].c;
    }

    private function values(result:SQLResult):String {
      var list:Array = [];
      for each (var row:Object in result.data) list.push(row.v);
      return list.join(",");
    }

    private function fail(label:String, sql:String, parameters:Object):void {
      var s:SQLStatement = statement(sql);
      for (var key:String in parameters) s.parameters[key] = parameters[key];
      try {
        s.execute();
        trace(label, "did not fail");
      } catch (error:SQLError) {
        trace(label, error.errorID, error.operation, error.detailID, "[" + error.detailArguments.join("|") + "]");
        trace("  ", error.message, "/", error.details);
      }
    }
  }
}
